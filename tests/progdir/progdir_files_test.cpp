// The default program directory the build makes: every library file is
// well formed and every picture it names is there, readable by an
// independent decoder, with the size the library says.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "diagram/records.h"
#include "objects/toolbox.h"
#include "support/testing.h"

namespace orv::test {
namespace {

// The macro must expand to a string literal, because it is joined to the slash by adjacency. With
// the slash included, file names are appended directly.
const std::string kDir = ORVAN_PROGRAM_DIR "/";

// A file that cannot be opened reads as an empty string rather than failing here, so callers need
// a size, count or emptiness check of their own.
std::string ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// Reads a library file as a bare array of T with no header, so T must match the bytes on disk
// exactly. A size that is not a multiple of T is reported, yet the whole records before the
// remainder are still returned. A missing file passes that check, since 0 % sizeof(T) is 0, which
// is why the tests assert a minimum count first.
template <typename T>
std::vector<T> Records(const std::string& file) {
  std::string bytes = ReadAll(kDir + file);
  EXPECT_EQ(bytes.size() % sizeof(T), 0u) << file;
  std::vector<T> out(bytes.size() / sizeof(T));
  // The data pointer of an empty vector may be null, which memcpy must not be given even for zero
  // bytes.
  if (!out.empty()) std::memcpy(static_cast<void*>(out.data()), bytes.data(), out.size() * sizeof(T));
  return out;
}

struct BmpInfo {
  int width = 0, height = 0, bits = 0;
};

// The header fields of a bitmap file, read as bytes.
BmpInfo Header(const std::string& path) {
  std::string b = ReadAll(path);
  BmpInfo info;
  // A bitmap starts with a 14-byte file header and a 40-byte info header, 54 bytes in all.
  // Anything shorter or without the BM mark returns zeros, which then fail the callers' size
  // checks.
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return info;
  // Assembles a little-endian number, so the bytes 35, 0, 0, 0 give 35. The unsigned casts matter:
  // a signed byte of 0x80 would widen to a negative number and set all the higher bits.
  auto u32 = [&](int at) {
    return static_cast<int>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8 |
                            static_cast<unsigned char>(b[at + 2]) << 16 | static_cast<unsigned char>(b[at + 3]) << 24);
  };
  info.width = u32(18);
  info.height = u32(22);
  info.bits = static_cast<unsigned char>(b[28]);
  return info;
}

// Width and height as ImageMagick reads them, or "" when it cannot.
std::string Identify(const std::string& path) {
  // The format has no newline, so the output is exactly "35 25" for a 35 by 25 picture and can be
  // compared as a whole string. Error text is discarded, leaving an empty result on failure.
  std::string cmd = "identify -format '%w %h' '" + path + "' 2>/dev/null";
  std::FILE* p = popen(cmd.c_str(), "r");
  if (!p) return "";
  char buf[64] = {};
  std::size_t n = std::fread(buf, 1, sizeof buf - 1, p);
  pclose(p);
  return std::string(buf, n);
}

// The height is compared with its sign, so a bitmap stored top-down, which has a negative height,
// would not match.
void CheckPicture(const std::string& file, int w, int h) {
  BmpInfo info = Header(kDir + file);
  EXPECT_EQ(info.width, w) << file;
  EXPECT_EQ(info.height, h) << file;
  EXPECT_TRUE(info.bits == 1 || info.bits == 4) << file << " has " << info.bits << " bits";
  // ImageMagick reads it the same: the bootstrap installs it, so a missing
  // tool fails here rather than passing unchecked.
  EXPECT_EQ(Identify(kDir + file), std::to_string(w) + " " + std::to_string(h)) << file;
}

TEST(ProgramDirectory, ObjectLibraryNamesPicturesOfItsSizes) {
  std::vector<LibraryEntry> entries = Records<LibraryEntry>("object.dat");
  ASSERT_GE(entries.size(), 14u);
  std::set<std::string> categories, bitmaps;
  for (const LibraryEntry& e : entries) {
    EXPECT_FALSE(FieldText(e.entryName).empty());
    EXPECT_LE(FieldText(e.entryName).size(), 12u);
    categories.insert(FieldText(e.entryCategory));
    bitmaps.insert(FieldText(e.entryBitmap));
    CheckPicture(FieldText(e.entryBitmap), e.entryWidth, e.entryHeight);
  }
  // The categories must be exactly these two, while the bitmap list below may hold others besides
  // those named.
  EXPECT_EQ(categories, (std::set<std::string>{"Flowchart", "Tools"}));
  for (const char* b : {"process.bmp", "decision.bmp", "terminat.bmp", "data.bmp", "document.bmp", "predef.bmp",
                        "manualin.bmp", "prepare.bmp", "display.bmp", "onpage.bmp", "database.bmp", "delay.bmp",
                        "text.bmp", "connect.bmp"})
    EXPECT_EQ(bitmaps.count(b), 1u) << b;
  // The factory list is the same.
  EXPECT_EQ(ReadAll(kDir + "objdef.dat"), ReadAll(kDir + "object.dat"));
}

TEST(ProgramDirectory, ToolboxHasTheConnectionToolAndElevenObjects) {
  TestEditor t;
  LoadToolboxTable(t.ed);
  // Loading the table must not have raised a message box.
  EXPECT_TRUE(t.boxes->shown.empty());
  EXPECT_EQ(FieldText(t.ed.res.toolbox.slots[0].entryBitmap), "connect.bmp");
  for (int i = 1; i < 12; ++i) {
    const LibraryEntry& e = t.ed.res.toolbox.slots[i];
    // Slot 0 is the connection tool, so the objects fill slots 1 to 11 and none may be empty.
    ASSERT_FALSE(FieldText(e.entryBitmap).empty()) << i;
    EXPECT_NE(FieldText(e.entryBitmap), "connect.bmp");
    CheckPicture(FieldText(e.entryBitmap), e.entryWidth, e.entryHeight);
  }
  // One line per slot, written as "%s %s %s %s \n".
  std::string text = ReadAll(kDir + "select.dat");
  std::istringstream lines(text);
  std::string line;
  int count = 0;
  while (std::getline(lines, line)) {
    ++count;
    // getline drops the newline, so the last character left is the space the format writes before
    // it.
    EXPECT_EQ(line.back(), ' ') << line;
  }
  EXPECT_EQ(count, 12);
}

TEST(ProgramDirectory, ConnectorsAreSquarePicturesPointingDownSortedByName) {
  std::vector<ConnectorEntry> entries = Records<ConnectorEntry>("connect.dat");
  ASSERT_GE(entries.size(), 5u);
  std::string previous;
  std::set<std::string> names;
  for (const ConnectorEntry& c : entries) {
    std::string name = FieldText(c.name);
    // Equal neighbours pass, and the empty starting value lets the first name pass. The comparison
    // is by character code, so capitals sort before small letters.
    EXPECT_LE(previous, name);
    previous = name;
    names.insert(name);
    EXPECT_EQ(c.width, c.height) << name;
    EXPECT_GE(c.width, 5) << name;
    EXPECT_LE(c.width, 30) << name;
    CheckPicture(FieldText(c.bitmapFile), c.width, c.height);
  }
  for (const char* n : {"Arrow", "Open Arrow", "Dot", "Diamond", "Bar"}) EXPECT_EQ(names.count(n), 1u) << n;

  // The filled arrow points down: its top row is wider than its bottom row.
  QImage arrow(QString::fromStdString(kDir + "arrow.bmp"));
  ASSERT_FALSE(arrow.isNull());
  // Counts the pixels darker than mid-grey in one row; row 0 is the top of the picture.
  auto dark = [&](int y) {
    int n = 0;
    for (int x = 0; x < arrow.width(); ++x) n += qGray(arrow.pixel(x, y)) < 128;
    return n;
  };
  EXPECT_GT(dark(0), dark(arrow.height() - 1));
  // Without this, a blank bottom row would satisfy the comparison above.
  EXPECT_GT(dark(arrow.height() - 1), 0);
}

TEST(ProgramDirectory, ReferListHoldsPreparedObjects) {
  std::vector<ObjectRecord> entries = Records<ObjectRecord>("ency.dat");
  ASSERT_GE(entries.size(), 3u);
  for (const ObjectRecord& o : entries) {
    EXPECT_FALSE(FieldText(o.name).empty());
    EXPECT_EQ(o.kind, -1);
    EXPECT_FALSE(Header(kDir + FieldText(o.pictureFile)).width == 0) << FieldText(o.pictureFile);
    EXPECT_GT(o.pictureRect.right, o.pictureRect.left);
    // Top is greater than bottom because y grows upwards in these records, unlike the rows of a
    // QImage.
    EXPECT_GT(o.pictureRect.top, o.pictureRect.bottom);
  }
}

TEST(ProgramDirectory, ShellPicturesAreThere) {
  for (const char* name : {"new", "open", "save", "prt", "copy", "cut", "paste", "ruler", "view", "dobj", "dctr",
                           "dshp"}) {
    // Each name and state are joined into one file name, such as res/newoff.bmp.
    for (const char* state : {"off", "on"}) {
      BmpInfo info = Header(kDir + "res/" + name + state + ".bmp");
      EXPECT_EQ(info.width, 35) << name << state;
      EXPECT_EQ(info.height, 25) << name << state;
    }
  }
  EXPECT_GT(Header(kDir + "res/logo.bmp").width, 0);
  EXPECT_EQ(Header(kDir + "res/orvan.bmp").width, 32);
  EXPECT_EQ(Header(kDir + "res/hand.bmp").width, 32);
  EXPECT_EQ(Header(kDir + "res/handmsk.bmp").width, 32);
  EXPECT_FALSE(ReadAll(kDir + "orvan.html").empty());
}

// Every library, connector and toolbar picture has its SVG twin beside
// it: the same drawing on the same grid, so that drawn at the bitmap's own
// size each of its pixels is the bitmap's there or beside it (edges fall
// a pixel either way).
TEST(ProgramDirectory, PicturesHaveTheirTwins) {
  std::vector<std::string> pictures;
  for (const LibraryEntry& e : Records<LibraryEntry>("object.dat")) pictures.push_back(FieldText(e.entryBitmap));
  for (const ConnectorEntry& c : Records<ConnectorEntry>("connect.dat"))
    if (FieldText(c.name) != "None") pictures.push_back(FieldText(c.bitmapFile));
  for (const char* name : {"new", "open", "save", "prt", "copy", "cut", "paste", "ruler", "view", "dobj", "dctr",
                           "dshp"})
    for (const char* state : {"off", "on"}) pictures.push_back(std::string("res/") + name + state + ".bmp");
  // The toolbar alone gives 12 names in 2 states, 24 pictures, so this fails if the libraries came
  // back empty.
  ASSERT_GT(pictures.size(), 30u);
  for (const std::string& bmp : pictures) {
    const std::string svg = bmp.substr(0, bmp.size() - 4) + ".svg";
    const QImage bitmap = QImage(QString::fromStdString(kDir + bmp)).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(bitmap.isNull()) << bmp;
    QSvgRenderer twin(QString::fromStdString(kDir + svg));
    ASSERT_TRUE(twin.isValid()) << svg;
    // With a view box equal to the bitmap's size, one drawing unit is one pixel when rendered
    // below.
    EXPECT_EQ(twin.viewBox(), QRect(QPoint(0, 0), bitmap.size())) << svg;
    QImage drawn(bitmap.size(), QImage::Format_RGB32);
    // A new QImage has undefined contents, and the drawing covers only its own shapes.
    drawn.fill(Qt::white);
    {
      // The inner scope ends the painter before the pixels are read.
      QPainter p(&drawn);
      twin.render(&p, QRectF(QPointF(0, 0), QSizeF(bitmap.size())));
    }
    auto dark = [](const QImage& i, int x, int y) { return qGray(i.pixel(x, y)) < 128; };
    int differ = 0;
    for (int y = 0; y < bitmap.height(); ++y)
      for (int x = 0; x < bitmap.width(); ++x) {
        // Looks for the drawn pixel's shade in the 3 by 3 block around the same place in the
        // bitmap. A dark pixel at (10, 4) is accepted if any bitmap pixel from (9, 3) to (11, 5)
        // is dark. The bounds are tested first, so neighbours outside the picture are never read.
        bool near = false;
        for (int dy = -1; dy <= 1 && !near; ++dy)
          for (int dx = -1; dx <= 1 && !near; ++dx) {
            const int bx = x + dx, by = y + dy;
            near = bx >= 0 && by >= 0 && bx < bitmap.width() && by < bitmap.height() &&
                   dark(bitmap, bx, by) == dark(drawn, x, y);
          }
        differ += !near;
      }
    EXPECT_EQ(differ, 0) << svg;
  }
}

TEST(ProgramDirectory, SampleDiagramHoldsEveryKindOfElement) {
  std::string bytes = ReadAll(kDir + "sample.ov1");
  std::size_t at = 0;
  int objects = 0, connections = 0, shapes = 0;
  std::vector<ObjectRecord> objs;
  std::vector<ConnectionRecord> conns;
  // Zeroed so that a file without a page record fails the page text check below.
  PageDefinition page = ZeroRecord<PageDefinition>();
  // The file is a run of 20-byte tags, each followed by a record whose size depends on the tag, so
  // every branch must advance by exactly its own record.
  while (at + 20 <= bytes.size()) {
    // Stops at the first zero byte, dropping the rest of the tag field.
    std::string tag(bytes.c_str() + at);
    at += 20;
    if (tag == "Page Definition") {
      // Copied out because a record can start at any offset and may not be aligned for its type.
      std::memcpy(&page, bytes.data() + at, sizeof page);
      at += sizeof(PageDefinition);
    } else if (tag == "Default Definition") {
      at += sizeof(DefaultDefinition);
    } else if (tag == "Object Definition") {
      ObjectRecord o;
      std::memcpy(&o, bytes.data() + at, sizeof o);
      objs.push_back(o);
      ++objects;
      at += sizeof(ObjectRecord);
    } else if (tag == "Connect Definition") {
      ConnectionRecord c;
      std::memcpy(&c, bytes.data() + at, sizeof c);
      conns.push_back(c);
      ++connections;
      at += sizeof(ConnectionRecord);
    } else if (tag == "Rect Definiition") {
      ++shapes;
      at += sizeof(ShapeRecord);
    } else {
      // The length of an unknown record cannot be told, so the walk cannot go on.
      FAIL() << "unknown tag " << tag;
    }
  }
  // A leftover of under 20 bytes leaves the position short of the end, and a cut-off last record
  // carries it past.
  EXPECT_EQ(at, bytes.size());
  EXPECT_FALSE(FieldText(page.text).empty());
  EXPECT_GE(objects, 8);
  EXPECT_GE(shapes, 2);
  std::set<std::string> pictures;
  for (const ObjectRecord& o : objs) pictures.insert(FieldText(o.pictureFile));
  // Counts distinct pictures, so eight objects sharing one would not do.
  EXPECT_GE(pictures.size(), 8u);
  EXPECT_EQ(pictures.count("text.bmp"), 1u);
  bool automatic = false, custom = false, arrow = false, caption = false;
  for (const ConnectionRecord& c : conns) {
    // Connections refer to objects by number starting at 1, so the highest valid number equals the
    // object count.
    EXPECT_GE(c.fromNumber, 1);
    EXPECT_LE(c.fromNumber, objects);
    EXPECT_GE(c.toNumber, 1);
    EXPECT_LE(c.toNumber, objects);
    automatic |= c.routing == kRoutingAutomatic;
    custom |= c.routing == kRoutingCustom && c.fromEdge >= 1 && c.toEdge >= 1;
    arrow |= FieldText(c.toConnector.name) == "Arrow";
    caption |= !FieldText(c.caption).empty();
  }
  // Different connections may supply these features; no single one needs them all.
  EXPECT_TRUE(automatic && custom && arrow && caption);
  // A next of 0 marks the end of the chain, so the last record of each kind must carry it.
  EXPECT_EQ(objs.back().next, 0);
  EXPECT_EQ(conns.back().next, 0);
}

}  // namespace
}  // namespace orv::test
