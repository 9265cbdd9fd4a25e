// The TOOLBOXSELECT dialog (Configure ToolBox): entries of the object
// library onto buttons 102 to 112, select.dat written on OK.
#include <gtest/gtest.h>

#include <cstring>

#include "dialogs/toolboxselectdlg.h"
#include "editor/commandids.h"
#include "objects/library.h"
#include "objects/toolbox.h"
#include "platform/dialog.h"
#include "shell/commands.h"
#include "support/files.h"
#include "support/testing.h"

namespace orv::test {
namespace {

// Drives the toolbox dialog through scripted sessions. The fixture lays out a program directory
// with a two-line select.dat and a two-entry object.dat, and loads the button table. Each test
// registers its script first, because the script runs inside the later call that opens the dialog.
// Afterwards the tests compare the table in memory with the bytes on disk, which must change
// together or not at all.
class ToolboxSelectTest : public ::testing::Test {
 protected:
  ToolboxSelectTest() {
    dir = ProgramDirCopy();
    t.ed.res.szProgramDir = dir;
    WriteBytes(dir + "select.dat", "Connection connect.bmp 32 32 \nProcess process.bmp 80 44 \n");
    LoadToolboxTable(t.ed);
    LibraryEntry a = ZeroRecord<LibraryEntry>(), b = ZeroRecord<LibraryEntry>();
    SetFieldText(a.entryName, "Stored data");
    SetFieldText(a.entryBitmap, "database.bmp");
    SetFieldText(a.entryCategory, "Flowchart");
    a.entryWidth = 60;
    a.entryHeight = 56;
    // Delay gets no category and must still be listed.
    SetFieldText(b.entryName, "Delay");
    SetFieldText(b.entryBitmap, "delay.bmp");
    b.entryWidth = 72;
    b.entryHeight = 40;
    entries = {a, b};
    // Written after the table is loaded: nothing here reads the library into the editor, so the
    // dialog has to fetch it.
    WriteBytes(dir + "object.dat", LibraryFileBytes(entries));
  }
  std::string Select() const { return ReadBytes(dir + "select.dat"); }
  TestEditor t;
  std::string dir;
  std::vector<LibraryEntry> entries;
};

TEST_F(ToolboxSelectTest, AnEntryGoesOntoTheClickedButtonAndOkWritesSelectDat) {
  t.ed.dialogs->Script("TOOLBOXSELECT", [&](DialogSession& s) {
    EXPECT_EQ(s.proc().Caption(), "Configure ToolBox");
    // The list is sorted by name, not in library order, so index 0 is Delay and index 1 is Stored
    // data.
    EXPECT_EQ(s.Items(toolbox_select::kIdEntries), (std::vector<std::string>{"Delay", "Stored data"}));
    EXPECT_FALSE(s.Enabled(kFirstToolButton));
    for (int id = 102; id <= 112; ++id) EXPECT_FALSE(s.Enabled(id)) << id;
    s.Select(toolbox_select::kIdEntries, 1);
    for (int id = 102; id <= 112; ++id) EXPECT_TRUE(s.Enabled(id)) << id;
    EXPECT_FALSE(s.Enabled(kFirstToolButton));  // the connection tool stays
    s.Click(kFirstToolButton + 3);
    // Placing an entry uses up the selection, so the buttons are disabled until another entry is
    // picked.
    EXPECT_EQ(s.proc().ListSel(toolbox_select::kIdEntries), -1);
    for (int id = 102; id <= 112; ++id) EXPECT_FALSE(s.Enabled(id)) << id;
    s.Select(toolbox_select::kIdEntries, 0);
    s.Click(kFirstToolButton + 1);  // replaces Process
    s.Click(1);
  });
  EXPECT_EQ(ConfigureToolbox(t.ed), 1);
  EXPECT_EQ(FieldText(t.ed.res.toolbox.slots[3].entryBitmap), "database.bmp");
  EXPECT_EQ(FieldText(t.ed.res.toolbox.slots[3].entryName), "Stored&data");  // as written
  EXPECT_EQ(t.ed.res.toolbox.slots[3].entryHeight, 56);
  // Slot 2 is still empty and gets no line, so slot 3 follows slot 1 directly. Spaces separate the
  // fields, hence the & inside the name.
  EXPECT_EQ(Select(),
            "Connection connect.bmp 32 32 \n"
            "Delay delay.bmp 72 40 \n"
            "Stored&data database.bmp 60 56 \n");
}

TEST_F(ToolboxSelectTest, CancelPutsTheWholeTableBackAndWritesNothing) {
  const std::string before = Select();
  const ToolboxTable table = t.ed.res.toolbox;
  t.ed.dialogs->Script("TOOLBOXSELECT", [](DialogSession& s) {
    s.Select(toolbox_select::kIdEntries, 0);
    s.Click(kFirstToolButton + 9);
    s.Click(2);
  });
  Command(t.ed, kCmdConfigureToolBox);
  // A byte comparison also catches characters left behind the end of a name.
  EXPECT_EQ(std::memcmp(&t.ed.res.toolbox, &table, sizeof table), 0);
  EXPECT_EQ(Select(), before);
}

TEST_F(ToolboxSelectTest, AFailedWriteKeepsTheOldFileAndTheDialogOpen) {
  const std::string before = Select();
  bool stayed = false;
  {
    // The new table needs 30 + 27 + 23 = 80 bytes, so a limit of 40 stops the write part-way.
    FileSizeLimit limit(40);
    t.ed.dialogs->Script("TOOLBOXSELECT", [&](DialogSession& s) {
      s.Select(toolbox_select::kIdEntries, 0);
      s.Click(kFirstToolButton + 4);
      s.Click(1);
      // Must be read before the Cancel click, which ends the session and makes the call return 0.
      stayed = !s.Ended();
      s.Click(2);
    });
    EXPECT_EQ(ConfigureToolbox(t.ed), 0);
  }
  EXPECT_TRUE(stayed);
  ASSERT_EQ(t.boxes->shown.size(), 1u);
  EXPECT_EQ(t.boxes->shown[0].text, "SELECT.DAT not found");
  EXPECT_EQ(Select(), before);
  // Cancel after the failed OK still empties the slot that the click had filled.
  EXPECT_EQ(t.ed.res.toolbox.slots[4].entryBitmap[0], '\0');
}

}  // namespace
}  // namespace orv::test
