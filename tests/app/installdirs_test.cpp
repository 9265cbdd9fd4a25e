// Where the program finds its window library and program directory: beside
// it, or in the layout of an installation, relative to its own folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/installdirs.h"
#include "support/testing.h"

namespace orv::test {
namespace {

namespace fs = std::filesystem;

TEST(ProgramPlaces, BesideTheProgramOrWhereTheInstallationPutsThem) {
  struct Case {
    const char* what;
    bool libraryBeside, installedData;
    bool installed;
  };
  const Case cases[] = {
      {"the build folder or an installation by the installer", true, false, false},
      {"both: the library beside it wins", true, true, false},
      {"an installation by cmake --install", false, true, true},
      {"a program copied alone", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string root = TempDir() + "/prefix";
    const std::string bin = root + "/" ORVAN_INSTALL_BINDIR;
    fs::create_directories(bin);
    if (c.libraryBeside) std::ofstream(bin + "/liborvan_gui.so") << "";
    if (c.installedData) fs::create_directories(root + "/" ORVAN_INSTALL_DATADIR);
    const ProgramPlaces p = ProgramPlacesOf(bin);
    EXPECT_EQ(p.installed, c.installed);
    if (c.installed) {
      EXPECT_EQ(p.programDir, root + "/" ORVAN_INSTALL_DATADIR "/");
      EXPECT_EQ(p.editorLibrary, root + "/" ORVAN_INSTALL_LIBDIR "/liborvan_gui.so");
    } else {
      EXPECT_EQ(p.programDir, bin + "/");
      EXPECT_EQ(p.editorLibrary, bin + "/liborvan_gui.so");
    }
  }
  // The build's own program.
  EXPECT_EQ(ProgramPlacesOf(ORVAN_PROGRAM_DIR).programDir, ORVAN_PROGRAM_DIR "/");
}

}  // namespace
}  // namespace orv::test
