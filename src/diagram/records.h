// Fixed-size records of a diagram. Their byte layout is the same in memory,
// in diagram and template files and in the library files, so every struct is
// packed and every size and offset is checked at compile time. Bytes the
// program does not interpret (string tails after the NUL, reserved fields)
// are kept as they are by whole-record copies.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace orv {

// Text placement codes (the ids of the Font dialog's radio buttons).
enum : i16 {
  kAlignLeft = 310,
  kAlignCenter = 320,
  kAlignRight = 330,
  kAlignTop = 360,
  kAlignMiddle = 370,
  kAlignBottom = 380,
};

#pragma pack(push, 1)

// Font and placement of one text: 64 bytes.
struct TextStyle {
  LogFont font;
  i16 pointSize;  // 0 = default font
  i16 hAlign;     // 310, 320, anything else = right
  i16 vAlign;     // 360, 370, anything else = bottom
  i16 lineCount;
  i16 show;
  i16 autoBreak;
  char delimiter[2];
};
static_assert(sizeof(TextStyle) == 64);
static_assert(offsetof(TextStyle, font) == 0);
static_assert(offsetof(TextStyle, pointSize) == 50);
static_assert(offsetof(TextStyle, hAlign) == 52);
static_assert(offsetof(TextStyle, vAlign) == 54);
static_assert(offsetof(TextStyle, lineCount) == 56);
static_assert(offsetof(TextStyle, show) == 58);
static_assert(offsetof(TextStyle, autoBreak) == 60);
static_assert(offsetof(TextStyle, delimiter) == 62);

// An object: picture, name, text block and optional link. 290 bytes.
struct ObjectRecord {
  i16 number;
  i16 kind;  // -1 = picture from pictureFile; 102..112 = toolbox entry kind-101
  char name[15];
  char text[150];
  char linkFile[13];
  Handle next;
  char spare[13];
  char pictureFile[13];
  Rect16 pictureRect;
  Rect16 extentRect;
  TextStyle style;
};
static_assert(sizeof(ObjectRecord) == 290);
static_assert(offsetof(ObjectRecord, number) == 0);
static_assert(offsetof(ObjectRecord, kind) == 2);
static_assert(offsetof(ObjectRecord, name) == 4);
static_assert(offsetof(ObjectRecord, text) == 19);
static_assert(offsetof(ObjectRecord, linkFile) == 169);
static_assert(offsetof(ObjectRecord, next) == 182);
static_assert(offsetof(ObjectRecord, spare) == 184);
static_assert(offsetof(ObjectRecord, pictureFile) == 197);
static_assert(offsetof(ObjectRecord, pictureRect) == 210);
static_assert(offsetof(ObjectRecord, extentRect) == 218);
static_assert(offsetof(ObjectRecord, style) == 226);

// A connector picture of the connector library (connect.dat). 59 bytes.
struct ConnectorEntry {
  char name[21];  // "None" = no picture
  char bitmapFile[13];
  i16 width;
  i16 height;
  char category[21];
};
static_assert(sizeof(ConnectorEntry) == 59);
static_assert(offsetof(ConnectorEntry, name) == 0);
static_assert(offsetof(ConnectorEntry, bitmapFile) == 21);
static_assert(offsetof(ConnectorEntry, width) == 34);
static_assert(offsetof(ConnectorEntry, height) == 36);
static_assert(offsetof(ConnectorEntry, category) == 38);

enum : i16 {
  kRoutingAutomatic = 525,
  kRoutingCustom = 1890,
};

// A connection between two objects. 383 bytes.
struct ConnectionRecord {
  Handle fromObject;
  Handle toObject;
  i16 fromNumber;
  i16 toNumber;
  u8 reserved[2];
  Handle next;
  i16 routing;
  i16 lineStyle;
  i16 thickness;
  i16 color;
  i16 fromPoint;
  i16 fromEdge;
  ConnectorEntry fromConnector;
  i16 toPoint;
  i16 toEdge;
  ConnectorEntry toConnector;
  i16 extend;
  i16 rounding;
  i16 direct;
  char caption[150];
  u8 byte302;
  Rect16 workBox;
  Rect16 drawnBox;
  TextStyle style;
};
static_assert(sizeof(ConnectionRecord) == 383);
static_assert(offsetof(ConnectionRecord, fromObject) == 0);
static_assert(offsetof(ConnectionRecord, toObject) == 2);
static_assert(offsetof(ConnectionRecord, fromNumber) == 4);
static_assert(offsetof(ConnectionRecord, toNumber) == 6);
static_assert(offsetof(ConnectionRecord, reserved) == 8);
static_assert(offsetof(ConnectionRecord, next) == 10);
static_assert(offsetof(ConnectionRecord, routing) == 12);
static_assert(offsetof(ConnectionRecord, lineStyle) == 14);
static_assert(offsetof(ConnectionRecord, thickness) == 16);
static_assert(offsetof(ConnectionRecord, color) == 18);
static_assert(offsetof(ConnectionRecord, fromPoint) == 20);
static_assert(offsetof(ConnectionRecord, fromEdge) == 22);
static_assert(offsetof(ConnectionRecord, fromConnector) == 24);
static_assert(offsetof(ConnectionRecord, toPoint) == 83);
static_assert(offsetof(ConnectionRecord, toEdge) == 85);
static_assert(offsetof(ConnectionRecord, toConnector) == 87);
static_assert(offsetof(ConnectionRecord, extend) == 146);
static_assert(offsetof(ConnectionRecord, rounding) == 148);
static_assert(offsetof(ConnectionRecord, direct) == 150);
static_assert(offsetof(ConnectionRecord, caption) == 152);
static_assert(offsetof(ConnectionRecord, byte302) == 302);
static_assert(offsetof(ConnectionRecord, workBox) == 303);
static_assert(offsetof(ConnectionRecord, drawnBox) == 311);
static_assert(offsetof(ConnectionRecord, style) == 319);

// Shape kinds, line styles and widths, frame and corner choices: the ids of
// the menu commands and dialog buttons that choose them.
enum : i16 {
  kShapeRectangle = 1800,
  kShapeEllipse = 1810,
  kShapeDiamond = 1820,
  kShapeHexagon = 1830,
  kShapeOctagon = 1840,
  kShapeTriangleUp = 1850,
  kShapeTriangleDown = 1860,
  kShapeTriangleLeft = 1870,
  kShapeTriangleRight = 1880,

  kFrameSingle = 1100,
  kFrameDouble = 1110,
  kCornersSquare = 1120,
  kCornersRound = 1130,
  kInnerThin = 1140,
  kInnerMedium = 1150,
  kInnerThick = 1160,
  kInnerSolid = 1170,
  kInnerDot = 1180,
  kOuterThin = 1190,
  kOuterMedium = 1200,
  kOuterThick = 1210,
  kOuterSolid = 1220,
  kOuterDot = 1230,
  kCornersShadow = 1710,
};

// A frame shape. 26 bytes.
struct ShapeRecord {
  Handle next;
  i16 shapeKind;
  i16 innerStyle;
  i16 innerWidth;
  i16 outerStyle;
  i16 outerWidth;
  i16 frameLines;
  i16 angle;
  i16 corners;
  Rect16 rect;
};
static_assert(sizeof(ShapeRecord) == 26);
static_assert(offsetof(ShapeRecord, next) == 0);
static_assert(offsetof(ShapeRecord, shapeKind) == 2);
static_assert(offsetof(ShapeRecord, innerStyle) == 4);
static_assert(offsetof(ShapeRecord, innerWidth) == 6);
static_assert(offsetof(ShapeRecord, outerStyle) == 8);
static_assert(offsetof(ShapeRecord, outerWidth) == 10);
static_assert(offsetof(ShapeRecord, frameLines) == 12);
static_assert(offsetof(ShapeRecord, angle) == 14);
static_assert(offsetof(ShapeRecord, corners) == 16);
static_assert(offsetof(ShapeRecord, rect) == 18);

// The page: size, orientation, page text, copies and password. 417 bytes.
struct PageDefinition {
  char version[6];
  char text[150];
  u8 layout;  // 0 = Tall, 1 = Wide
  i16 width;  // whole inches
  i16 height;
  i16 copies;
  Rect16 textRect;
  u8 reserved[160];
  TextStyle style;
  u16 password[11];
};
static_assert(sizeof(PageDefinition) == 417);
static_assert(offsetof(PageDefinition, version) == 0);
static_assert(offsetof(PageDefinition, text) == 6);
static_assert(offsetof(PageDefinition, layout) == 156);
static_assert(offsetof(PageDefinition, width) == 157);
static_assert(offsetof(PageDefinition, height) == 159);
static_assert(offsetof(PageDefinition, copies) == 161);
static_assert(offsetof(PageDefinition, textRect) == 163);
static_assert(offsetof(PageDefinition, reserved) == 171);
static_assert(offsetof(PageDefinition, style) == 331);
static_assert(offsetof(PageDefinition, password) == 395);

// Templates for new records, the default text style and the options. 802 bytes.
struct DefaultDefinition {
  ConnectionRecord connection;
  ObjectRecord object;
  i16 nObjectSize;
  i16 nArrowSize;
  i16 bUseDefaultConnection;
  i16 bUseDefaultShape;
  i16 bUseDefaultObject;
  i16 bTransparentText;
  i16 bLockPosition;
  i16 bAllowOverlap;
  i16 bShowConnection;
  TextStyle style;
  ShapeRecord shape;
  char category[21];
};
static_assert(sizeof(DefaultDefinition) == 802);
static_assert(offsetof(DefaultDefinition, connection) == 0);
static_assert(offsetof(DefaultDefinition, object) == 383);
static_assert(offsetof(DefaultDefinition, nObjectSize) == 673);
static_assert(offsetof(DefaultDefinition, nArrowSize) == 675);
static_assert(offsetof(DefaultDefinition, bUseDefaultConnection) == 677);
static_assert(offsetof(DefaultDefinition, bUseDefaultShape) == 679);
static_assert(offsetof(DefaultDefinition, bUseDefaultObject) == 681);
static_assert(offsetof(DefaultDefinition, bTransparentText) == 683);
static_assert(offsetof(DefaultDefinition, bLockPosition) == 685);
static_assert(offsetof(DefaultDefinition, bAllowOverlap) == 687);
static_assert(offsetof(DefaultDefinition, bShowConnection) == 689);
static_assert(offsetof(DefaultDefinition, style) == 691);
static_assert(offsetof(DefaultDefinition, shape) == 755);
static_assert(offsetof(DefaultDefinition, category) == 781);

// One entry of object.dat / objdef.dat and one slot of the toolbox table.
// 51 bytes.
struct LibraryEntry {
  char entryName[13];
  char entryBitmap[13];
  char entryCategory[21];
  i16 entryWidth;
  i16 entryHeight;
};
static_assert(sizeof(LibraryEntry) == 51);
static_assert(offsetof(LibraryEntry, entryName) == 0);
static_assert(offsetof(LibraryEntry, entryBitmap) == 13);
static_assert(offsetof(LibraryEntry, entryCategory) == 26);
static_assert(offsetof(LibraryEntry, entryWidth) == 47);
static_assert(offsetof(LibraryEntry, entryHeight) == 49);

#pragma pack(pop)

// The bytes of a flat record file holding `records`, one after another.
template <typename T>
std::string RecordsToBytes(const std::vector<T>& records) {
  std::string bytes;
  bytes.reserve(records.size() * sizeof(T));
  for (const T& r : records) bytes.append(reinterpret_cast<const char*>(RecordBytes(r)), sizeof(T));
  return bytes;
}

// The records held by the bytes of a flat record file: whole records until
// the end; a short last record is kept with its missing bytes zero (never
// those of the record before it).
template <typename T>
std::vector<T> RecordsFromBytes(std::string_view bytes) {
  std::vector<T> records;
  records.reserve((bytes.size() + sizeof(T) - 1) / sizeof(T));
  for (std::size_t at = 0; at < bytes.size(); at += sizeof(T)) {
    T record = ZeroRecord<T>();
    std::memcpy(static_cast<void*>(&record), bytes.data() + at,
                std::min(sizeof(T), bytes.size() - at));
    records.push_back(record);
  }
  return records;
}

}  // namespace orv
