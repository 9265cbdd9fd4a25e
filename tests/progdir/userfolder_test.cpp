// The user's folder beside a program directory the editor does not write:
// each library file is read from the user's copy when there is one, else
// from the program directory, and written into the user's folder, the
// installed file untouched; a writable program directory is read and
// written alone, as it always was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "connections/connectorlib.h"
#include "dialogs/structdlg.h"
#include "editor/programfiles.h"
#include "editor/templateio.h"
#include "objects/bitmapfile.h"
#include "objects/library.h"
#include "objects/referlist.h"
#include "objects/toolbox.h"
#include "support/files.h"
#include "support/testing.h"

namespace orv::test {
namespace {

namespace fs = std::filesystem;

std::string Read(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

void Write(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A library file with the editor's own reader and writer for it.
struct LibraryFile {
  const char* name;
  // What the reader reads, as the bytes of a file.
  std::function<std::string(Editor&)> read;
  // Reads the file, changes it (one entry more, or another name on a
  // toolbox button) and writes it; the bytes the file should then hold.
  std::function<std::string(Editor&)> change;
  // A user's copy unlike the installed file (its first entries alone).
  std::function<std::string(const std::string& installed)> mine;
};

template <typename Entry>
LibraryFile Records(const char* name, bool (*read)(Resources&, std::vector<Entry>*),
                    bool (*write)(Resources&, const std::vector<Entry>&),
                    std::string (*bytes)(const std::vector<Entry>&)) {
  return {name,
          [=](Editor& ed) {
            std::vector<Entry> v;
            EXPECT_TRUE(read(ed, &v));
            return bytes(v);
          },
          [=](Editor& ed) {
            std::vector<Entry> v;
            EXPECT_TRUE(read(ed, &v));
            EXPECT_FALSE(v.empty());
            if (!v.empty()) v.push_back(v.front());
            EXPECT_TRUE(write(ed, v));
            return bytes(v);
          },
          [](const std::string& installed) { return installed.substr(0, sizeof(Entry)); }};
}

bool ReadObjects(Resources& ed, std::vector<LibraryEntry>* v) { return ReadLibraryFile(ed, "object.dat", v); }
bool WriteObjects(Resources& ed, const std::vector<LibraryEntry>& v) { return WriteLibraryFile(ed, "object.dat", v); }
bool ReadDefs(Resources& ed, std::vector<LibraryEntry>* v) { return ReadLibraryFile(ed, "objdef.dat", v); }
bool WriteDefs(Resources& ed, const std::vector<LibraryEntry>& v) { return WriteLibraryFile(ed, "objdef.dat", v); }

std::vector<LibraryFile> LibraryFiles() {
  return {
      Records<LibraryEntry>("object.dat", ReadObjects, WriteObjects, LibraryFileBytes),
      Records<LibraryEntry>("objdef.dat", ReadDefs, WriteDefs, LibraryFileBytes),
      Records<ConnectorEntry>("connect.dat", ReadConnectorLibrary, WriteConnectorLibrary, ConnectorFileBytes),
      Records<ObjectRecord>("ency.dat", ReadReferList, WriteReferList, ReferFileBytes),
      {"select.dat",
       [](Editor& ed) {
         LoadToolboxTable(ed);
         return ToolboxFileText(ed.res.toolbox);
       },
       [](Editor& ed) {
         LoadToolboxTable(ed);
         SetFieldText(ed.res.toolbox.slots[1].entryName, "Mine");
         EXPECT_TRUE(WriteToolboxTable(ed));
         return ToolboxFileText(ed.res.toolbox);
       },
       // Its first two buttons.
       [](const std::string& installed) { return installed.substr(0, installed.find('\n', installed.find('\n') + 1) + 1); }},
  };
}

// A program directory with the default library files, and a home whose
// data folder may hold the user's copies.
struct Folders {
  Folders() {
    root = TempDir();
    program = root + "/program/";
    user = root + "/data/orvanta/";
    fs::create_directories(program);
    for (const LibraryFile& f : LibraryFiles())
      fs::copy_file(ORVAN_PROGRAM_DIR "/" + std::string(f.name), program + f.name);
  }
  std::string root, program, user;
};

TEST(UserFolder, EachLibraryFileIsReadAndWrittenWhereItsProgramDirectorySays) {
  for (const LibraryFile& file : LibraryFiles())
    for (bool readOnly : {false, true})
      for (bool userCopy : {false, true})
        for (bool write : {false, true}) {
          SCOPED_TRACE(std::string(file.name) + (readOnly ? ", read-only" : ", writable") +
                       (userCopy ? ", user copy" : ", no user copy") + (write ? ", write" : ", read"));
          Folders d;
          const std::string installed = Read(d.program + file.name), mine = file.mine(installed);
          ASSERT_FALSE(installed.empty());
          ASSERT_NE(mine, installed);
          if (userCopy) {
            fs::create_directories(d.user);
            Write(d.user + file.name, mine);
          }
          TestEditor t;
          t.ed.res.szProgramDir = d.program;
          t.ed.res.szUserDir = readOnly ? d.user : std::string();

          if (!write) {
            EXPECT_EQ(file.read(t.ed), readOnly && userCopy ? mine : installed);
          } else {
            const std::string written = file.change(t.ed);
            if (readOnly) {
              EXPECT_EQ(Read(d.user + file.name), written);
              EXPECT_EQ(Read(d.program + file.name), installed) << "the installed file stays";
            } else {
              EXPECT_EQ(Read(d.program + file.name), written);
              if (userCopy) EXPECT_EQ(Read(d.user + file.name), mine);
              else EXPECT_FALSE(fs::exists(d.root + "/data")) << "nothing is made beside it";
            }
            // And the editor reads back what it wrote.
            EXPECT_EQ(file.read(t.ed), written);
          }
          EXPECT_TRUE(t.boxes->shown.empty());
        }
}

// Templates and pictures the user keeps beside a read-only installation:
// listed with the installed ones, the user's taking the place of an
// installed one of the same name, and new templates saved with the user's.
TEST(UserFolder, TemplatesAndPicturesAreTheUsersFirst) {
  Folders d;
  fs::create_directories(d.user);
  fs::copy_file(ORVAN_PROGRAM_DIR "/process.bmp", d.program + "process.bmp");
  fs::copy_file(ORVAN_PROGRAM_DIR "/decision.bmp", d.program + "decision.bmp");
  // The user's process.bmp is the decision picture.
  fs::copy_file(ORVAN_PROGRAM_DIR "/decision.bmp", d.user + "Process.bmp");
  fs::copy_file(ORVAN_PROGRAM_DIR "/dot.bmp", d.user + "mine.bmp");
  Write(d.program + "flow.stp", "");
  Write(d.program + "both.stp", "");
  Write(d.user + "BOTH.STP", "");
  Write(d.user + "own.stp", "");

  TestEditor t;
  t.ed.res.szProgramDir = d.program;
  t.ed.res.szUserDir = d.user;
  EXPECT_EQ(TemplateNames(t.ed), (std::vector<std::string>{"BOTH.STP", "flow.stp", "own.stp"}));
  EXPECT_EQ(ProgramPictureFiles(t.ed), (std::vector<std::string>{"decision.bmp", "mine.bmp", "Process.bmp"}));
  EXPECT_EQ(ProgramFilePath(t.ed, "process.bmp"), d.user + "Process.bmp");
  EXPECT_EQ(ProgramFilePath(t.ed, "decision.bmp"), d.program + "decision.bmp");
  QImage seen;
  int w = 0, h = 0;
  ASSERT_TRUE(LoadProgramBitmap(t.ed, "process.bmp", &seen, &w, &h));
  QImage decision;
  ASSERT_TRUE(LoadProgramBitmap(t.ed, "decision.bmp", &decision, &w, &h));
  EXPECT_EQ(seen, decision);

  // A template saved goes beside the user's, and only there.
  ASSERT_EQ(WriteTemplate(t.ed, "new.stp"), 1);
  EXPECT_TRUE(fs::exists(d.user + "new.stp"));
  EXPECT_FALSE(fs::exists(d.program + "new.stp"));
  ASSERT_EQ(WriteTemplate(t.ed, "flow.stp"), 1);
  EXPECT_EQ(Read(d.program + "flow.stp"), "") << "the installed template stays";
  EXPECT_EQ(Read(d.user + "flow.stp"), Read(d.user + "new.stp"));
  EXPECT_TRUE(t.boxes->shown.empty());

  // A writable program directory lists and saves its own alone.
  TestEditor w2;
  w2.ed.res.szProgramDir = d.program;
  EXPECT_EQ(TemplateNames(w2.ed), (std::vector<std::string>{"both.stp", "flow.stp"}));
}

// Which program directories get a user folder, and where it is.
TEST(UserFolder, OnlyAProgramDirectoryTheEditorDoesNotWriteHasOne) {
  Folders d;
  const char* had = std::getenv("XDG_DATA_HOME");
  const std::string saved = had ? had : "";
  const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  setenv("XDG_DATA_HOME", (d.root + "/data").c_str(), 1);
  EXPECT_EQ(UserDataDirFor(d.program, false), "") << "a writable program directory";
  EXPECT_EQ(UserDataDirFor(d.program, true), d.user) << "an installed program's shared data";
  EXPECT_EQ(UserDataDirFor("", true), "");
  // A program installed under ~/.local has its data in the user's folder.
  fs::create_directories(d.user);
  EXPECT_EQ(UserDataDirFor(d.user, true), "");
  // A relative XDG_DATA_HOME is not taken; the home's folder is.
  setenv("XDG_DATA_HOME", "relative/data", 1);
  setenv("HOME", d.root.c_str(), 1);
  EXPECT_EQ(UserDataDirFor(d.program, true), d.root + "/.local/share/orvanta/");
  setenv("HOME", home.c_str(), 1);
  if (had) setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else unsetenv("XDG_DATA_HOME");
  // A folder the user cannot write into (root writes everywhere).
  if (::geteuid() != 0) {
    ::chmod(d.program.c_str(), 0555);
    EXPECT_NE(UserDataDirFor(d.program, false), "");
    ::chmod(d.program.c_str(), 0755);
  }
}

// The user's folder is made for the first write, for the user alone.
TEST(UserFolder, TheFolderIsMadeAtTheFirstWriteForTheUserAlone) {
  Folders d;
  TestEditor t;
  t.ed.res.szProgramDir = d.program;
  t.ed.res.szUserDir = d.user;
  LoadToolboxTable(t.ed);
  ASSERT_TRUE(WriteToolboxTable(t.ed));
  struct stat st {};
  ASSERT_EQ(::stat(d.user.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(Read(d.user + "select.dat"), Read(d.program + "select.dat"));

  // A folder that cannot be made fails the write with its message.
  Write(d.root + "/file", "");
  t.ed.res.szUserDir = d.root + "/file/orvanta/";
  EXPECT_FALSE(WriteToolboxTable(t.ed));
  ASSERT_EQ(t.boxes->shown.size(), 1u);
  EXPECT_EQ(t.boxes->shown[0].text, "SELECT.DAT not found");
}

}  // namespace
}  // namespace orv::test
