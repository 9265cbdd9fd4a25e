// Template files: names, what is written from the edit block and what is
// read back into it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "editor/diagramio.h"
#include "editor/editblock.h"
#include "editor/editor.h"
#include "editor/templateio.h"
#include "support/files.h"
#include "support/testing.h"

namespace orv {
namespace {

using test::Bytes;
using test::ReadBytes;
using test::Tag;
using test::WriteBytes;

namespace fs = std::filesystem;

// The key goes in number, which is what connections name their ends by. Starting from a zeroed
// record gives fields not set here a known value.
ObjectRecord Object(i16 key, const char* name) {
  ObjectRecord o = ZeroRecord<ObjectRecord>();
  o.number = key;
  o.kind = -1;
  SetFieldText(o.name, name);
  return o;
}

// The keys are stored both as handles and as numbers, so the two pairs agree whichever one is used
// to match an end to an object.
ConnectionRecord Connection(i16 fromKey, i16 toKey, const char* caption) {
  ConnectionRecord c = ZeroRecord<ConnectionRecord>();
  c.fromObject = static_cast<Handle>(fromKey);
  c.toObject = static_cast<Handle>(toKey);
  c.fromNumber = fromKey;
  c.toNumber = toKey;
  SetFieldText(c.caption, caption);
  return c;
}

// The rectangle is deliberately not all zero, so a record that was read can be told from one that
// was zeroed.
ShapeRecord Shape(i16 kind) {
  ShapeRecord s = ZeroRecord<ShapeRecord>();
  s.shapeKind = kind;
  s.rect = {0, 0, 100, -100};
  return s;
}

// Each test gets a new editor and program folder. ed refers into t, so t has to be declared before
// it.
struct TemplateTest : ::testing::Test {
  test::TestEditor t;
  Editor& ed = t.ed;
  fs::path programDir = test::TempDir();
  // Runs before each test body, so template names given to the editor resolve in the same folder
  // the tests look in through programDir.
  void SetUp() override { ed.res.szProgramDir = programDir.string() + "/"; }
  std::vector<std::string> Texts() const { return t.boxes->Texts(); }
};

TEST(TemplateName, CutAtDotOrSpaceThenAfterEightCharacters) {
  struct Case {
    const char* typed;
    const char* file;
  } cases[] = {
      {"flow", "flow.stp"},         {"flowchart1", "flowchar.stp"}, {"my plan", "my.stp"},
      {"plan.old", "plan.stp"},     {"12345678", "12345678.stp"},   {"a.b c", "a.stp"},
      {"../escape", ""},            {"sub/name", "sub.stp"},        {"", ""},
      {" lead", ""},
  };
  // The first dot or space ends the name before the length limit applies: "a.b c" gives "a", and
  // "flowchart1" keeps eight characters, "flowchar". A slash ends it too. When nothing is left, as
  // with "../escape", the result is empty, without an extension.
  for (const Case& c : cases) EXPECT_EQ(TemplateFileName(c.typed), c.file) << c.typed;
}

TEST_F(TemplateTest, WritesObjectsConnectionsBetweenThemAndShapes) {
  AddObjectToBlock(ed.editBlock, ed.res, Object(11, "one"));
  AddObjectToBlock(ed.editBlock, ed.res, Object(22, "two"));
  AddConnectionToBlock(ed.editBlock, ed.res, Connection(11, 22, "inside"));
  // Key 99 belongs to no object in the block. The block still takes this connection, at index 1,
  // but the file must not contain it.
  AddConnectionToBlock(ed.editBlock, ed.res, Connection(22, 99, "half out"));  // one end outside the area
  AddConnectionToBlock(ed.editBlock, ed.res, Connection(22, 22, "self"));
  AddShapeToBlock(ed.editBlock, ed.res, Shape(kShapeOctagon));
  ASSERT_EQ(WriteTemplate(ed, "group.stp"), 1);

  // Records are grouped by kind, each behind its own tag. Connections 0 and 2 are expected because
  // 1 has an end outside; the self connection counts as inside, since both its ends are object 22.
  const std::string expected = Tag("Object Definition") + Bytes(ed.editBlock.objects[0]) +
                               Tag("Object Definition") + Bytes(ed.editBlock.objects[1]) +
                               Tag("Connect Definition") + Bytes(ed.editBlock.connections[0]) +
                               Tag("Connect Definition") + Bytes(ed.editBlock.connections[2]) +
                               Tag("Rect Definiition") + Bytes(ed.editBlock.shapes[0]);
  EXPECT_EQ(ReadBytes(programDir / "group.stp"), expected);

  // Read back: the same records with their keys.
  EmptyEditBlock(ed.editBlock);
  ASSERT_EQ(ReadTemplate(ed, "group.stp"), 1);
  ASSERT_EQ(ed.editBlock.objects.size(), 2u);
  ASSERT_EQ(ed.editBlock.connections.size(), 2u);
  ASSERT_EQ(ed.editBlock.shapes.size(), 1u);
  EXPECT_EQ(ed.editBlock.objects[1].number, 22);
  // "self" was at index 2 when written and comes back at 1, because the half-outside connection
  // was never saved.
  EXPECT_EQ(FieldText(ed.editBlock.connections[1].caption), "self");
  EXPECT_EQ(ed.editBlock.shapes[0].shapeKind, kShapeOctagon);
  EXPECT_TRUE(t.boxes->shown.empty());
}

TEST_F(TemplateTest, ReadingSkipsUnknownTagsAndRepeatedConnections) {
  ConnectionRecord c = Connection(1, 2, "twice");
  // The page tag has no record behind it, the same connection comes twice, and the last shape
  // stops after 10 bytes.
  std::string file = Tag("Object Definition") + Bytes(Object(1, "a")) + Tag("Page Definition") +
                     Tag("Object Definition") + Bytes(Object(2, "b")) + Tag("Connect Definition") + Bytes(c) +
                     Tag("Connect Definition") + Bytes(c) + Tag("Rect Definiition") + Bytes(Shape(kShapeRectangle)).substr(0, 10);
  WriteBytes(programDir / "odd.stp", file);
  // Reading replaces the block: if this object stayed, the count below would be 3 instead of 2.
  AddObjectToBlock(ed.editBlock, ed.res, Object(7, "old content"));
  ASSERT_EQ(ReadTemplate(ed, "ODD.STP"), 1);  // the name matches whatever its case
  EXPECT_EQ(ed.editBlock.objects.size(), 2u);
  EXPECT_EQ(ed.editBlock.connections.size(), 1u);
  ASSERT_EQ(ed.editBlock.shapes.size(), 1u);
  EXPECT_EQ(ed.editBlock.shapes[0].rect, (Rect16{0, 0, 0, 0}));  // cut short: zero
  EXPECT_TRUE(t.boxes->shown.empty());
}

TEST_F(TemplateTest, UnreadableTemplateLeavesTheBlockEmpty) {
  fs::create_directory(programDir / "dir.stp");
  // A missing file, a folder, a path leading upwards and an absolute path all have to fail in the
  // same way.
  for (const char* name : {"missing.stp", "dir.stp", "../escape.stp", "/etc/passwd"}) {
    t.boxes->shown.clear();
    // Refilled for each name, so an empty block afterwards shows that the failed read cleared it.
    AddObjectToBlock(ed.editBlock, ed.res, Object(7, "old content"));
    EXPECT_EQ(ReadTemplate(ed, name), 0) << name;
    EXPECT_TRUE(ed.editBlock.objects.empty()) << name;
    EXPECT_EQ(Texts(), std::vector<std::string>{"Unable to read file"}) << name;
  }
}

TEST_F(TemplateTest, TemplateLargerThanTheBlockIsCutWithOneMessage) {
  std::string file;
  for (int i = 0; i < 160; ++i) file += Tag("Object Definition") + Bytes(Object(static_cast<i16>(i), "o"));
  // Each connection has a different from key, since repeated ones would be dropped and the limit
  // of 50 never reached.
  for (int i = 0; i < 60; ++i) file += Tag("Connect Definition") + Bytes(Connection(static_cast<i16>(i), 0, "c"));
  for (int i = 0; i < 70; ++i) file += Tag("Rect Definiition") + Bytes(Shape(kShapeEllipse));
  WriteBytes(programDir / "big.stp", file);
  ASSERT_EQ(ReadTemplate(ed, "big.stp"), 1);
  EXPECT_EQ(ed.editBlock.objects.size(), 150u);
  EXPECT_EQ(ed.editBlock.connections.size(), 50u);
  EXPECT_EQ(ed.editBlock.shapes.size(), 50u);
  // The first 150 objects are kept, keys 0 to 149, and the last ten are dropped.
  EXPECT_EQ(ed.editBlock.objects.back().number, 149);
  // All three kinds overflow, yet a single message is shown and the read still returns 1.
  EXPECT_EQ(Texts(), std::vector<std::string>{"Edit Block is too small to paste all objects"});
}

TEST_F(TemplateTest, WritingNeverLeavesTheProgramDirectory) {
  // With an object in the block there is something to write, so the failures below come from the
  // names.
  AddObjectToBlock(ed.editBlock, ed.res, Object(1, "x"));
  for (const char* name : {"../out.stp", "sub/x.stp", ""}) {
    t.boxes->shown.clear();
    EXPECT_EQ(WriteTemplate(ed, name), 0) << name;
    EXPECT_EQ(Texts(), std::vector<std::string>{"Unable to write to file"});
  }
  EXPECT_FALSE(fs::exists(programDir.parent_path() / "out.stp"));

  // An existing template is replaced whole, under its own letter case.
  WriteBytes(programDir / "Keep.stp", "old");
  ASSERT_EQ(WriteTemplate(ed, "keep.stp"), 1);
  // A 20-byte tag and one 290-byte object record, with nothing of the old text left.
  EXPECT_EQ(ReadBytes(programDir / "Keep.stp").size(), 20u + 290u);
  EXPECT_FALSE(fs::exists(programDir / "keep.stp"));
}

TEST_F(TemplateTest, RecordsForPreview) {
  std::string file = Tag("Object Definition") + Bytes(Object(5, "p")) + Tag("Rect Definiition") +
                     Bytes(Shape(kShapeDiamond)) + Tag("Connect Definition") + Bytes(Connection(5, 5, "s"));
  WriteBytes(programDir / "p.stp", file);
  TemplateRecords r;
  ASSERT_TRUE(ReadTemplateRecords((programDir / "p.stp").string(), r));
  EXPECT_EQ(r.objects.size(), 1u);
  EXPECT_EQ(r.shapes.size(), 1u);
  EXPECT_EQ(r.connections.size(), 1u);
  // The limit counts records of all kinds together: 2 of the 3 in the file. r still holds the
  // previous result, which must be replaced and not added to.
  ASSERT_TRUE(ReadTemplateRecords((programDir / "p.stp").string(), r, 2));
  EXPECT_EQ(r.objects.size() + r.shapes.size() + r.connections.size(), 2u);
  EXPECT_FALSE(ReadTemplateRecords((programDir / "none.stp").string(), r));
}

}  // namespace
}  // namespace orv
