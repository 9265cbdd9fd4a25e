// Where the program finds its window library and its program directory,
// from the folder of its executable. Beside the executable when the window
// library lies there (the build folder, the distribution folder and an
// installation by the installer: everything in one folder). Otherwise the
// layout `cmake --install` and the package make under any prefix: the
// window library in LIBDIR/orvanta and the program directory in
// DATADIR/orvanta, both found relative to the executable's folder
// (bin/../lib/orvanta, bin/../share/orvanta), so the installation can be
// moved.
#pragma once

#include <string>

namespace orv {

struct ProgramPlaces {
  std::string editorLibrary;  // the window library's path
  std::string programDir;     // ends in a separator
  // The program directory is the shared data of an installed program (the
  // layout above), which the editor never writes.
  bool installed = false;
};

// The places for an executable in `executableDir` (with or without a
// trailing separator). When neither the library lies beside it nor the
// installed program directory exists, both are taken beside it.
ProgramPlaces ProgramPlacesOf(const std::string& executableDir);

// The folder of the running executable, its links followed; "." when the
// system does not say.
std::string ExecutableDir();

}  // namespace orv
