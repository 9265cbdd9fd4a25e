#include "objects/library.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "editor/resources.h"
#include "editor/messages.h"
#include "editor/programfiles.h"
#include "platform/ascii.h"
#include "platform/dialog.h"
#include "platform/progdir.h"

namespace orv {

std::vector<LibraryEntry> ParseLibraryBytes(std::string_view bytes) {
  return RecordsFromBytes<LibraryEntry>(bytes);
}

bool ReadLibraryFile(Resources& res, std::string_view name, std::vector<LibraryEntry>* entries) {
  entries->clear();
  // A library holds no more entries than a list can show.
  std::optional<std::string> bytes = ReadProgramFile(res, name, std::uint64_t(kMaxListItems) * sizeof(LibraryEntry));
  if (!bytes) {
    ShowMessage(res, 5140);
    return false;
  }
  *entries = ParseLibraryBytes(*bytes);
  return true;
}

std::string LibraryFileBytes(const std::vector<LibraryEntry>& entries) { return RecordsToBytes(entries); }

bool WriteLibraryFile(Resources& res, std::string_view name, const std::vector<LibraryEntry>& entries) {
  if (WriteProgramFile(res, name, LibraryFileBytes(entries))) return true;
  ShowMessage(res, 5140);
  return false;
}

std::string EntryNameOf(std::string_view bitmap) {
  std::string name(bitmap.substr(0, bitmap.find('.')));
  if (!name.empty()) name[0] = AsciiUpper(name[0]);
  return name;
}

LibraryEntry NewLibraryEntry(std::string_view bitmap, int width, int height) {
  LibraryEntry e = ZeroRecord<LibraryEntry>();
  SetFieldText(e.entryBitmap, bitmap);
  SetFieldText(e.entryName, EntryNameOf(bitmap));
  e.entryWidth = ClampI16(width);
  e.entryHeight = ClampI16(height);
  return e;
}

std::vector<std::string> ProgramPictureFiles(const Resources& res) {
  std::vector<std::string> names = ProgramFileNames(res, [](const std::string& name) {
    return name.size() >= 5 && name.size() <= 12 && IsPlainFileName(name) &&
           name.find_first_of(" \t\r\n\f\v") == std::string::npos &&
           EqualsIgnoringAsciiCase(name.substr(name.size() - 4), ".bmp");
  });
  std::sort(names.begin(), names.end(), AsciiNameLess);
  return names;
}

}  // namespace orv
