// Byte layouts: a record filled field by field lands at the documented
// offsets, little-endian, and whole-record copies keep undefined bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "diagram/records.h"

namespace orv {
namespace {

// Checks that the record structs have the exact packed byte layout expected of them. The layout
// tests start from a zeroed record, fill it through named fields, copy it into a byte vector with
// Bytes and read it back by offset with Word or as a NUL-terminated string. The remaining tests
// cover what plain copies and the text field helpers do with bytes beyond a string's end. An
// inserted, resized or reordered field shifts the offsets after it and makes these tests fail.
template <typename T>
std::vector<u8> Bytes(const T& r) {
  return std::vector<u8>(RecordBytes(r), RecordBytes(r) + sizeof(T));
}

// Puts the low byte first whatever the host's byte order. The offset is not checked against the
// vector's size, so at + 1 must lie inside the record.
u16 Word(const std::vector<u8>& b, std::size_t at) { return static_cast<u16>(b[at] | (b[at + 1] << 8)); }

// The values are chosen to expose mistakes: 0x0102 has two different bytes, so a swapped order
// would read as 0x0201, and -1 must appear as 0xFFFF. The texts differ from field to field, so two
// exchanged fields are noticed.
TEST(Records, ObjectRecordFieldsLandAtTheirOffsets) {
  ObjectRecord o = ZeroRecord<ObjectRecord>();
  o.number = 0x0102;
  o.kind = -1;
  SetFieldText(o.name, "Start");
  SetFieldText(o.text, "Begin here");
  SetFieldText(o.linkFile, "NEXT.OV1");
  o.next = 0xBEEF;
  SetFieldText(o.spare, "sp");
  SetFieldText(o.pictureFile, "proc.bmp");
  o.pictureRect = {10, -20, 30, -40};
  o.extentRect = {1, 2, 3, 4};
  o.style.font.lfHeight = 229;
  o.style.font.lfWeight = 700;
  SetFieldText(o.style.font.lfFaceName, "Helv");
  o.style.pointSize = 10;
  o.style.hAlign = 320;
  o.style.delimiter[0] = ';';
  auto b = Bytes(o);
  EXPECT_EQ(Word(b, 0), 0x0102);
  EXPECT_EQ(Word(b, 2), 0xFFFF);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&b[4])), "Start");
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&b[19])), "Begin here");
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&b[169])), "NEXT.OV1");
  EXPECT_EQ(Word(b, 182), 0xBEEF);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&b[184])), "sp");
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&b[197])), "proc.bmp");
  // A rectangle is four signed words in the order left, top, right, bottom. Word returns an
  // unsigned value, so negative coordinates need the cast back: -20 would otherwise read as 65516.
  EXPECT_EQ(static_cast<i16>(Word(b, 210)), 10);
  EXPECT_EQ(static_cast<i16>(Word(b, 212)), -20);
  EXPECT_EQ(static_cast<i16>(Word(b, 216)), -40);
  EXPECT_EQ(Word(b, 218), 1);
  EXPECT_EQ(Word(b, 224), 4);
  // The style is a nested block at 226, so its fields are written as that base plus their place in
  // the style: a 50-byte font, then the point size at 50 and the alignment at 52. Its 64 bytes end
  // the record at 290.
  EXPECT_EQ(Word(b, 226), 229);        // lfHeight
  EXPECT_EQ(Word(b, 226 + 8), 700);    // lfWeight
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&b[226 + 18])), "Helv");
  EXPECT_EQ(Word(b, 226 + 50), 10);    // pointSize
  EXPECT_EQ(Word(b, 226 + 52), 320);   // hAlign
  EXPECT_EQ(b[226 + 62], ';');
  EXPECT_EQ(b.size(), 290u);
}

// Two connector blocks of 59 bytes each sit in the middle, one at 24 and one at 87. The odd size
// moves the fields after the first block to odd offsets, 24 + 59 = 83, so the record only fits
// without alignment padding.
TEST(Records, ConnectionRecordFieldsLandAtTheirOffsets) {
  ConnectionRecord c = ZeroRecord<ConnectionRecord>();
  c.fromObject = 7;
  c.toObject = 9;
  c.fromNumber = 1;
  c.toNumber = 2;
  c.reserved[0] = 0xAA;
  c.reserved[1] = 0x55;
  c.next = 0x1234;
  c.routing = 1890;
  c.lineStyle = 3;
  c.thickness = 2;
  c.color = 4;
  c.fromPoint = 5;
  c.fromEdge = 1;
  SetFieldText(c.fromConnector.name, "Arrow");
  SetFieldText(c.fromConnector.bitmapFile, "arrow.bmp");
  c.fromConnector.width = 10;
  c.fromConnector.height = 10;
  SetFieldText(c.fromConnector.category, "Arrows");
  c.toPoint = 6;
  c.toEdge = 4;
  SetFieldText(c.toConnector.name, "None");
  c.extend = 400;
  c.rounding = 20;
  c.direct = 1;
  SetFieldText(c.caption, "yes");
  c.byte302 = 0x77;
  c.workBox = {100, 200, 300, 400};
  c.drawnBox = {-1, -2, -3, -4};
  c.style.show = 1;
  auto b = Bytes(c);
  EXPECT_EQ(Word(b, 0), 7);
  EXPECT_EQ(Word(b, 2), 9);
  EXPECT_EQ(Word(b, 4), 1);
  EXPECT_EQ(Word(b, 6), 2);
  EXPECT_EQ(b[8], 0xAA);
  EXPECT_EQ(b[9], 0x55);
  EXPECT_EQ(Word(b, 10), 0x1234);
  EXPECT_EQ(Word(b, 12), 1890);
  EXPECT_EQ(Word(b, 14), 3);
  EXPECT_EQ(Word(b, 16), 2);
  EXPECT_EQ(Word(b, 18), 4);
  EXPECT_EQ(Word(b, 20), 5);
  EXPECT_EQ(Word(b, 22), 1);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&b[24])), "Arrow");
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&b[24 + 21])), "arrow.bmp");
  EXPECT_EQ(Word(b, 24 + 34), 10);
  EXPECT_EQ(Word(b, 24 + 36), 10);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&b[24 + 38])), "Arrows");
  EXPECT_EQ(Word(b, 83), 6);
  EXPECT_EQ(Word(b, 85), 4);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&b[87])), "None");
  EXPECT_EQ(Word(b, 146), 400);
  EXPECT_EQ(Word(b, 148), 20);
  EXPECT_EQ(Word(b, 150), 1);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&b[152])), "yes");
  // The caption takes 150 bytes from 152, which leaves this single byte before the first box at
  // 303.
  EXPECT_EQ(b[302], 0x77);
  EXPECT_EQ(Word(b, 303), 100);
  EXPECT_EQ(Word(b, 309), 400);
  EXPECT_EQ(static_cast<i16>(Word(b, 311)), -1);
  // The style begins at 319 and its 64 bytes bring the record to 383 in total.
  EXPECT_EQ(Word(b, 319 + 58), 1);  // style.show
  EXPECT_EQ(b.size(), 383u);
}

TEST(Records, ShapeAndLibraryEntryLayouts) {
  ShapeRecord s = ZeroRecord<ShapeRecord>();
  s.next = 3;
  s.shapeKind = 1850;
  s.innerStyle = 1180;
  s.innerWidth = 1160;
  s.outerStyle = 1230;
  s.outerWidth = 1210;
  s.frameLines = 1110;
  s.angle = 0;
  s.corners = 1710;
  s.rect = {0, 0, 1440, -1440};
  auto b = Bytes(s);
  // The record is 13 words in a row, the last four being the rectangle. The cast turns -1440 into
  // 64096, the unsigned value that Word returns for it.
  const u16 expect[] = {3, 1850, 1180, 1160, 1230, 1210, 1110, 0, 1710, 0, 0, 1440, static_cast<u16>(-1440)};
  for (int i = 0; i < 13; ++i) EXPECT_EQ(Word(b, 2 * i), expect[i]) << "word " << i;

  LibraryEntry e = ZeroRecord<LibraryEntry>();
  SetFieldText(e.entryName, "Process");
  SetFieldText(e.entryBitmap, "process.bmp");
  SetFieldText(e.entryCategory, "Flowchart");
  e.entryWidth = 48;
  e.entryHeight = 32;
  auto l = Bytes(e);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&l[0])), "Process");
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&l[13])), "process.bmp");
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&l[26])), "Flowchart");
  // The width follows a 21-byte category field that starts at 26, so it too sits at an odd offset.
  EXPECT_EQ(Word(l, 47), 48);
  EXPECT_EQ(Word(l, 49), 32);
}

TEST(Records, WholeCopiesKeepUndefinedBytes) {
  // Bytes after a string's NUL, reserved fields and byte 302 survive a copy.
  ConnectionRecord c;
  // Gives each byte a value that depends on its offset, so a lost or moved byte shows. It also
  // sets every byte of the record, which was declared without a start value.
  for (std::size_t i = 0; i < sizeof c; ++i) RecordBytes(c)[i] = static_cast<u8>(i * 7 + 3);
  SetFieldText(c.caption, "ab");
  ConnectionRecord copy = c;
  EXPECT_EQ(std::memcmp(&copy, &c, sizeof c), 0);
  // The caption starts at 152 and the text with its NUL fills 152 to 154, so caption[3] is byte
  // 155. It must still hold the pattern: 155 * 7 + 3 = 1088, which is 64 in one byte.
  EXPECT_EQ(copy.caption[3], static_cast<char>(155 * 7 + 3));  // tail kept by SetFieldText

  PageDefinition p;
  for (std::size_t i = 0; i < sizeof p; ++i) RecordBytes(p)[i] = static_cast<u8>(i);
  PageDefinition q = p;
  EXPECT_EQ(std::memcmp(q.reserved, p.reserved, 160), 0);
  // The pattern here is the offset itself, so this also shows that the reserved bytes start at
  // 171.
  EXPECT_EQ(q.reserved[0], static_cast<u8>(171));
}

// Reading may use the whole field when it holds no NUL, but writing always leaves room for one: of
// the longer text only four characters fit into five bytes.
TEST(Records, FieldTextStopsAtNulOrFieldEnd) {
  char field[5] = {'a', 'b', 'c', 'd', 'e'};  // no NUL at all
  EXPECT_EQ(FieldText(field), "abcde");
  SetFieldText(field, "toolongtext");
  EXPECT_EQ(FieldText(field), "tool");
  EXPECT_EQ(field[4], '\0');
}

}  // namespace
}  // namespace orv
