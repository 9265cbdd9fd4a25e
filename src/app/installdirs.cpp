/*
 * Works out where the editor library and the program directory lie from the executable's folder,
 * probing the file system afresh on each call.
 */
#include "app/installdirs.h"

#include <filesystem>
#include <system_error>

#include "app/editorstart.h"

namespace orv {

namespace fs = std::filesystem;

ProgramPlaces ProgramPlacesOf(const std::string& executableDir) {
  const fs::path bin(executableDir.empty() ? std::string(".") : executableDir);
  std::error_code ec;
  ProgramPlaces places;
  const fs::path beside = bin / kEditorLibrary;
  const fs::path data = (bin / ORVAN_DATADIR_FROM_BINDIR).lexically_normal();
  // A library beside the executable wins even when the data folder exists. A probe that fails
  // counts as not found, because these overloads return false and fill ec instead of throwing.
  if (!fs::exists(beside, ec) && fs::is_directory(data, ec)) {
    places.editorLibrary = (bin / ORVAN_LIBDIR_FROM_BINDIR / kEditorLibrary).lexically_normal().string();
    places.programDir = data.string();
    places.installed = true;
  } else {
    places.editorLibrary = beside.string();
    places.programDir = bin.string();
  }
  if (places.programDir.empty() || places.programDir.back() != '/') places.programDir += '/';
  return places;
}

std::string ExecutableDir() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string(".") : self.parent_path().string();
}

}  // namespace orv
