// The toolbox table: reading and writing select.dat, arming a tool, the
// button pictures, and showing the toolbox.
#include <gtest/gtest.h>

#include <fstream>

#include <QImage>

#include "editor/commandids.h"
#include "editor/menustate.h"
#include "objects/toolbox.h"
#include "support/files.h"
#include "support/testing.h"

namespace orv::test {
namespace {

// Runs the toolbox table against a real select.dat in a temporary program directory. The loading
// tests put text on disk with Write and read it into the slots, and the saving tests fill slots
// with Slot and compare the bytes written back. The last tests work from the slots alone: they arm
// tools, paint buttons and toggle the toolbox. SetUp has to name the directory first, since Write
// builds its path from it. Errors are checked through the recorded message boxes instead of return
// values when loading.
class ToolboxTableTest : public ::testing::Test {
 protected:
  // The slash belongs to the directory, because file names are appended to it directly.
  void SetUp() override { t.ed.res.szProgramDir = TempDir() + "/"; }
  // Binary mode keeps the line ends as given, and the unnamed stream closes at the end of the
  // statement, so the file is complete before the next call loads it.
  void Write(const std::string& text) { std::ofstream(t.ed.res.szProgramDir + "select.dat", std::ios::binary) << text; }
  TestEditor t;
};

TEST_F(ToolboxTableTest, FiveLinesFillFiveSlotsAndEmptyTheRest) {
  // A slot from an earlier table must not survive.
  SetFieldText(t.ed.res.toolbox.slots[7].entryBitmap, "stale.bmp");
  Write(
      "Connection connect.bmp 32 32 \n"
      "Process process.bmp 72 44 \n"
      "Manual&input manualin.bmp 72 40 \n"
      "Data data.bmp 72 40 \n"
      "Delay delay.bmp 64 40 \n");
  LoadToolboxTable(t.ed);
  EXPECT_TRUE(t.boxes->shown.empty());
  EXPECT_EQ(FieldText(t.ed.res.toolbox.slots[0].entryBitmap), "connect.bmp");
  EXPECT_EQ(FieldText(t.ed.res.toolbox.slots[2].entryName), "Manual&input");
  EXPECT_EQ(t.ed.res.toolbox.slots[1].entryWidth, 72);
  EXPECT_EQ(t.ed.res.toolbox.slots[1].entryHeight, 44);
  EXPECT_EQ(FieldText(t.ed.res.toolbox.slots[4].entryName), "Delay");
  // Five lines fill slots 0 to 4. Slots 5 to 11 must be blank, among them slot 7 with its
  // stale.bmp, so loading has to clear what it doesn't fill.
  for (int i = 5; i < 12; ++i) {
    EXPECT_EQ(FieldText(t.ed.res.toolbox.slots[i].entryBitmap), "") << i;
    EXPECT_EQ(t.ed.res.toolbox.slots[i].entryWidth, 0) << i;
  }
}

TEST_F(ToolboxTableTest, LineBreaksAreNotSignificant) {
  // Four words make an entry wherever the lines break: the first height, 20, stands on the third
  // line after its width 10, and the last number has neither blank nor line break behind it.
  Write("A a.bmp\n10\n20 B b.bmp 30 40");
  LoadToolboxTable(t.ed);
  EXPECT_EQ(t.ed.res.toolbox.slots[0].entryHeight, 20);
  EXPECT_EQ(FieldText(t.ed.res.toolbox.slots[1].entryBitmap), "b.bmp");
  EXPECT_EQ(t.ed.res.toolbox.slots[1].entryHeight, 40);
}

TEST_F(ToolboxTableTest, AMissingFileShows5250AndLeavesTheSlotsEmpty) {
  // No Write comes first, so there is no select.dat to open.
  LoadToolboxTable(t.ed);
  ASSERT_EQ(t.boxes->shown.size(), 1u);
  EXPECT_EQ(t.boxes->shown[0].caption, "Error - 5250");
  EXPECT_EQ(t.boxes->shown[0].text, "SELECT.DAT not found");
  for (const LibraryEntry& slot : t.ed.res.toolbox.slots) EXPECT_EQ(slot.entryBitmap[0], '\0');
}

TEST_F(ToolboxTableTest, OverlongWordsAndExtraLinesStayInsideTheTable) {
  std::string text;
  // Twenty entries for twelve slots: the surplus eight must not be stored behind the array.
  for (int i = 0; i < 20; ++i) text += "AVeryLongNameIndeed averylongbitmapname.bmp 99999 -7 \n";
  Write(text);
  LoadToolboxTable(t.ed);
  // Names and bitmap names are cut to 12 characters. The width 99999 stops at the 16-bit maximum,
  // where a plain cast would have wrapped to -31073, while the negative height passes unchanged.
  EXPECT_EQ(FieldText(t.ed.res.toolbox.slots[11].entryName), "AVeryLongNam");
  EXPECT_EQ(FieldText(t.ed.res.toolbox.slots[11].entryBitmap), "averylongbit");
  EXPECT_EQ(t.ed.res.toolbox.slots[11].entryWidth, 32767);
  EXPECT_EQ(t.ed.res.toolbox.slots[11].entryHeight, -7);
}

// Builds an entry from a zeroed record, so fields not set here are blank. The category holds a
// marker text that would spoil the byte comparisons if the writer ever put it in the file.
LibraryEntry Slot(const char* name, const char* bitmap, int w, int h) {
  LibraryEntry e = ZeroRecord<LibraryEntry>();
  SetFieldText(e.entryName, name);
  SetFieldText(e.entryBitmap, bitmap);
  SetFieldText(e.entryCategory, "not written");
  e.entryWidth = static_cast<i16>(w);
  e.entryHeight = static_cast<i16>(h);
  return e;
}

// Words in the file are separated by blanks, so a blank inside a name is written as & and an empty
// name as a lone &. Without that, a line would no longer have four words and each later entry
// would be read shifted.
TEST_F(ToolboxTableTest, WritingBlanksInNamesAndEmptyNamesKeepsEverySlotInItsPlace) {
  ToolboxTable& table = t.ed.res.toolbox;
  table.slots[0] = Slot("Connection", "connect.bmp", 32, 32);
  table.slots[1] = Slot("Manual input", "manualin.bmp", 72, 40);
  table.slots[2] = Slot("A b c", "data.bmp", 64, 40);  // every blank, not just the first
  table.slots[3] = Slot("", "delay.bmp", 5, 196);       // a picture without a name
  ASSERT_TRUE(WriteToolboxTable(t.ed));
  EXPECT_EQ(ReadBytes(t.ed.res.szProgramDir + "select.dat"),
            "Connection connect.bmp 32 32 \n"
            "Manual&input manualin.bmp 72 40 \n"
            "A&b&c data.bmp 64 40 \n"
            "& delay.bmp 5 196 \n");
  // The table holds what the file holds.
  EXPECT_EQ(FieldText(table.slots[1].entryName), "Manual&input");
  // Loading doesn't turn & back into a blank, so a round trip keeps the form the writer left in
  // the table.
  LoadToolboxTable(t.ed);
  EXPECT_EQ(FieldText(table.slots[1].entryName), "Manual&input");
  EXPECT_EQ(FieldText(table.slots[3].entryBitmap), "delay.bmp");
  EXPECT_EQ(table.slots[3].entryHeight, 196);
  EXPECT_EQ(table.slots[4].entryBitmap[0], '\0');
}

// The new second line has 15 bytes where the old one had 31. Writing over the old file without
// shortening it would leave the end of the Terminator line behind.
TEST_F(ToolboxTableTest, AShorterEntryLeavesNoTraceOfTheOldLine) {
  Write("Connection connect.bmp 32 32 \nTerminator terminat.bmp 80 36 \n");
  LoadToolboxTable(t.ed);
  t.ed.res.toolbox.slots[1] = Slot("Box", "a.bmp", 9, 9);
  ASSERT_TRUE(WriteToolboxTable(t.ed));
  EXPECT_EQ(ReadBytes(t.ed.res.szProgramDir + "select.dat"), "Connection connect.bmp 32 32 \nBox a.bmp 9 9 \n");
}

TEST_F(ToolboxTableTest, AFailedWriteShows5250AndKeepsTheOldFile) {
  Write("Connection connect.bmp 32 32 \n");
  t.ed.res.toolbox.slots[1] = Slot("Process", "process.bmp", 80, 44);
  {
    // The line of slot 1 alone takes 27 bytes, so the write breaks off at a limit of 20. The block
    // keeps the limit to this one call.
    FileSizeLimit limit(20);
    EXPECT_FALSE(WriteToolboxTable(t.ed));
  }
  ASSERT_EQ(t.boxes->shown.size(), 1u);
  EXPECT_EQ(t.boxes->shown[0].text, "SELECT.DAT not found");
  EXPECT_EQ(ReadBytes(t.ed.res.szProgramDir + "select.dat"), "Connection connect.bmp 32 32 \n");
}

TEST_F(ToolboxTableTest, ArmingAToolTakesItsPictureAndSize) {
  t.ed.res.toolbox.slots[0] = Slot("Connection", "connect.bmp", 32, 32);
  t.ed.res.toolbox.slots[4] = Slot("Delay", "delay.bmp", 72, 40);
  // Tool numbers start at 101 for slot 0, so 105 arms slot 4.
  EXPECT_TRUE(ArmTool(t.ed, 105));
  EXPECT_EQ(t.ed.sel.nCurrentTool, 105);
  EXPECT_EQ(FieldText(t.ed.sel.szCurrentBitmap), "delay.bmp");
  EXPECT_EQ(t.ed.sel.nCurrentWidth, 72);
  EXPECT_EQ(t.ed.sel.nCurrentHeight, 40);
  EXPECT_TRUE(ArmTool(t.ed, 101));
  EXPECT_EQ(t.ed.sel.nCurrentTool, 101);
  // An empty button selects nothing.
  EXPECT_FALSE(ArmTool(t.ed, 110));
  EXPECT_EQ(t.ed.sel.nCurrentTool, 0);
}

TEST_F(ToolboxTableTest, ButtonsDrawTheirPictureScaledAndInvertedWhenSelected) {
  // The button needs the real process.bmp, so the temporary directory is replaced by the program's
  // own.
  t.ed.res.szProgramDir = ORVAN_PROGRAM_DIR "/";
  t.ed.res.toolbox.slots[1] = Slot("Process", "process.bmp", 80, 40);  // twice as wide as high
  const QImage normal = ToolButtonPicture(t.ed, 102, 42, 20, true);
  const QImage selected = ToolButtonPicture(t.ed, 102, 42, 20, false);
  EXPECT_TRUE(t.boxes->shown.empty());
  // Inside 4 pixels of margin the picture is 34 x (12 * 40 / 80 = 6) pixels.
  auto dark = [](const QImage& img, int x0, int y0, int x1, int y1) {
    // Counts pixels darker than mid-grey, right and bottom edges excluded. The button face of 192
    // doesn't count, so a zero means that no dark part of a picture reaches the area.
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += qGray(img.pixel(x, y)) < 128;
    return n;
  };
  EXPECT_EQ(dark(normal, 0, 0, 42, 4), 0);
  EXPECT_EQ(dark(normal, 0, 10, 42, 20), 0);  // below the picture: the button face
  EXPECT_GT(dark(normal, 4, 4, 38, 10), 0);
  EXPECT_EQ(normal.pixel(0, 0), qRgb(192, 192, 192));
  // The XOR flips red, green and blue but not alpha. Only the 34 x 6 picture is inverted; the face
  // around it stays grey, as the corner shows.
  for (int y = 4; y < 10; ++y)
    for (int x = 4; x < 38; ++x) EXPECT_EQ(selected.pixel(x, y), normal.pixel(x, y) ^ 0x00FFFFFFu) << x << "," << y;
  EXPECT_EQ(selected.pixel(0, 0), qRgb(192, 192, 192));
  // An empty slot draws nothing at all.
  const QImage empty = ToolButtonPicture(t.ed, 107, 42, 20, true);
  EXPECT_EQ(dark(empty, 0, 0, 42, 20), 0);
}

TEST_F(ToolboxTableTest, ShowingTheToolboxGraysItsConfigurationAndTheDefaultObjectOption) {
  struct Host : WindowHost {
    std::vector<bool> shown;
    void ShowToolbox(bool on) override { shown.push_back(on); }
  } host;
  t.ed.SetHost(&host);
  ToggleToolbox(t.ed);
  EXPECT_TRUE(t.ed.library.bToolboxShown);
  EXPECT_TRUE(IsMenuItemChecked(t.ed, kCmdToolBox));
  EXPECT_TRUE(IsMenuItemGrayed(t.ed, kCmdConfigureToolBox));
  EXPECT_TRUE(IsMenuItemGrayed(t.ed, kCmdUseDefaultObject));
  ToggleToolbox(t.ed);
  EXPECT_FALSE(t.ed.library.bToolboxShown);
  EXPECT_FALSE(IsMenuItemChecked(t.ed, kCmdToolBox));
  EXPECT_FALSE(IsMenuItemGrayed(t.ed, kCmdConfigureToolBox));
  EXPECT_FALSE(IsMenuItemGrayed(t.ed, kCmdUseDefaultObject));
  // Comparing the whole list also shows that each toggle told the host exactly once.
  EXPECT_EQ(host.shown, (std::vector<bool>{true, false}));
  // The host is a local and dies before the fixture's editor, so it must be detached here.
  t.ed.SetHost(nullptr);
}

}  // namespace
}  // namespace orv::test
