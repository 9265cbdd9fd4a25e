// Reading the toolbox table from select.dat.
#include <gtest/gtest.h>

#include <fstream>

#include "objects/toolbox.h"
#include "support/testing.h"

namespace orv::test {
namespace {

class ToolboxTableTest : public ::testing::Test {
 protected:
  void SetUp() override { t.ed.doc.szProgramDir = TempDir() + "/"; }
  void Write(const std::string& text) { std::ofstream(t.ed.doc.szProgramDir + "select.dat", std::ios::binary) << text; }
  TestEditor t;
};

TEST_F(ToolboxTableTest, FiveLinesFillFiveSlotsAndEmptyTheRest) {
  // A slot from an earlier table must not survive.
  SetFieldText(t.ed.toolbox.slots[7].entryBitmap, "stale.bmp");
  Write(
      "Connection connect.bmp 32 32 \n"
      "Process process.bmp 72 44 \n"
      "Manual&input manualin.bmp 72 40 \n"
      "Data data.bmp 72 40 \n"
      "Delay delay.bmp 64 40 \n");
  LoadToolboxTable(t.ed);
  EXPECT_TRUE(t.boxes->shown.empty());
  EXPECT_EQ(FieldText(t.ed.toolbox.slots[0].entryBitmap), "connect.bmp");
  EXPECT_EQ(FieldText(t.ed.toolbox.slots[2].entryName), "Manual&input");
  EXPECT_EQ(t.ed.toolbox.slots[1].entryWidth, 72);
  EXPECT_EQ(t.ed.toolbox.slots[1].entryHeight, 44);
  EXPECT_EQ(FieldText(t.ed.toolbox.slots[4].entryName), "Delay");
  for (int i = 5; i < 12; ++i) {
    EXPECT_EQ(FieldText(t.ed.toolbox.slots[i].entryBitmap), "") << i;
    EXPECT_EQ(t.ed.toolbox.slots[i].entryWidth, 0) << i;
  }
}

TEST_F(ToolboxTableTest, LineBreaksAreNotSignificant) {
  Write("A a.bmp\n10\n20 B b.bmp 30 40");
  LoadToolboxTable(t.ed);
  EXPECT_EQ(t.ed.toolbox.slots[0].entryHeight, 20);
  EXPECT_EQ(FieldText(t.ed.toolbox.slots[1].entryBitmap), "b.bmp");
  EXPECT_EQ(t.ed.toolbox.slots[1].entryHeight, 40);
}

TEST_F(ToolboxTableTest, AMissingFileShows5250AndLeavesTheSlotsEmpty) {
  LoadToolboxTable(t.ed);
  ASSERT_EQ(t.boxes->shown.size(), 1u);
  EXPECT_EQ(t.boxes->shown[0].caption, "Error - 5250");
  EXPECT_EQ(t.boxes->shown[0].text, "SELECT.DAT not found");
  for (const LibraryEntry& slot : t.ed.toolbox.slots) EXPECT_EQ(slot.entryBitmap[0], '\0');
}

TEST_F(ToolboxTableTest, OverlongWordsAndExtraLinesStayInsideTheTable) {
  std::string text;
  for (int i = 0; i < 20; ++i) text += "AVeryLongNameIndeed averylongbitmapname.bmp 99999 -7 \n";
  Write(text);
  LoadToolboxTable(t.ed);
  EXPECT_EQ(FieldText(t.ed.toolbox.slots[11].entryName), "AVeryLongNam");
  EXPECT_EQ(FieldText(t.ed.toolbox.slots[11].entryBitmap), "averylongbit");
  EXPECT_EQ(t.ed.toolbox.slots[11].entryWidth, 32767);
  EXPECT_EQ(t.ed.toolbox.slots[11].entryHeight, -7);
}

}  // namespace
}  // namespace orv::test
