#include "diagramgen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "connections/connectorlib.h"
#include "diagram/records.h"
#include "editor/editor.h"
#include "editor/pagebitmap.h"
#include "objects/library.h"
#include "platform/pagesurface.h"
#include "render/redraw.h"

namespace orv::bench {

namespace {

constexpr int kTwipsPerPixel = 15;  // 1440 twips per inch at 96 pixels per inch


const char* const kWords[] = {"Check", "order", "Review", "stock", "Send", "invoice", "Update",
                              "record", "Approve", "request", "Print", "report", "Store", "data"};

// What every family draws from: the pictures of object.dat (not the
// connection and text tools) and the connector pictures of connect.dat.
struct Sources {
  std::vector<LibraryEntry> pictures;
  std::vector<ConnectorEntry> arrows;
};

struct Builder {
  Editor& ed;
  std::mt19937 random;
  const Sources& sources;
  int pageW = 8, pageH = 8;  // inches
  std::vector<Handle> objects;
  int connections = 0;

  int Pick(int count) { return static_cast<int>(random() % static_cast<unsigned>(std::max(count, 1))); }

  // An object with the library entry's picture and a text of one to three
  // lines (one, delimited, broken automatically, by i % 3).
  ObjectRecord NewObject(int i, const LibraryEntry& e) {
    ObjectRecord o = ed.doc.DefaultDef.object;
    o.kind = -1;
    char text[150];
    std::snprintf(text, sizeof text, "Obj%d", i + 1);
    SetFieldText(o.name, text);
    SetFieldText(o.pictureFile, FieldText(e.entryBitmap));
    const char* a = kWords[Pick(14)];
    const char* b = kWords[Pick(14)];
    switch (i % 3) {
      case 0:
        std::snprintf(text, sizeof text, "%s %d", a, i + 1);
        o.style.lineCount = 1;
        break;
      case 1:
        std::snprintf(text, sizeof text, "%s;%s %d", a, b, i + 1);
        o.style.lineCount = 2;
        o.style.autoBreak = 0;
        o.style.delimiter[0] = ';';
        break;
      default:
        std::snprintf(text, sizeof text, "%s the %s %d", a, b, i + 1);
        o.style.lineCount = 3;
        o.style.autoBreak = 1;
        break;
    }
    SetFieldText(o.text, text);
    o.number = static_cast<i16>(i + 1);
    return o;
  }

  bool Add(ObjectRecord& o, long left, long top, long width, long height) {
    left = std::clamp<long>(left, 0, std::max<long>(0, pageW * 1440 - width));
    top = std::clamp<long>(top, -std::max<long>(0, pageH * 1440 - height), 0);
    o.pictureRect = Rect16{ClampI16(left), ClampI16(top), ClampI16(left + width), ClampI16(top - height)};
    o.extentRect = o.pictureRect;
    Handle h = ed.doc.store.AppendNew(o);
    if (!h) return false;
    objects.push_back(h);
    return true;
  }

  ConnectionRecord NewConnection(int from, int to) {
    ConnectionRecord c = ed.doc.DefaultDef.connection;
    c.fromObject = objects[from];
    c.toObject = objects[to];
    c.fromNumber = static_cast<i16>(from + 1);
    c.toNumber = static_cast<i16>(to + 1);
    return c;
  }

  const ConnectorEntry& Arrow() { return sources.arrows[Pick(static_cast<int>(sources.arrows.size()))]; }

  void Caption(ConnectionRecord& c, const TextStyle& style) {
    char caption[32];
    std::snprintf(caption, sizeof caption, "c%d", connections + 1);
    SetFieldText(c.caption, caption);
    c.style = style;
    c.style.vAlign = kAlignTop;
  }

  void AddShape(ShapeRecord r, long left, long top, long right, long bottom) {
    r.rect = Rect16{ClampI16(std::clamp<long>(left, 0, pageW * 1440)), ClampI16(std::clamp<long>(top, -pageH * 1440, 0)),
                    ClampI16(std::clamp<long>(right, 0, pageW * 1440)),
                    ClampI16(std::clamp<long>(bottom, -pageH * 1440, 0))};
    ed.doc.store.AppendNew(r);
  }
};

const i16 kShapeKinds[] = {kShapeRectangle,    kShapeEllipse,      kShapeDiamond,
                           kShapeHexagon,      kShapeOctagon,      kShapeTriangleUp,
                           kShapeTriangleDown, kShapeTriangleLeft, kShapeTriangleRight};

void Grid(Builder& b, int n) {
  const int pageW = b.pageW, pageH = b.pageH;
  const int cols = std::max(1, static_cast<int>(std::ceil(std::sqrt(n * double(pageW) / pageH))));
  const int rows = std::max(1, (n + cols - 1) / cols);
  const int cellW = pageW * 1440 / cols, cellH = pageH * 1440 / rows;
  const std::vector<LibraryEntry>& pictures = b.sources.pictures;

  // Objects on a grid, each centred in its cell with a little jitter and
  // kept inside the page.
  for (int i = 0; i < n; ++i) {
    const LibraryEntry& e = pictures[b.Pick(static_cast<int>(pictures.size()))];
    ObjectRecord o = b.NewObject(i, e);
    o.style.vAlign = (i % 5 == 0) ? kAlignMiddle : kAlignBottom;
    if (i % 10 == 7) SetFieldText(o.linkFile, "other.ov1");
    const int pw = e.entryWidth * kTwipsPerPixel, ph = e.entryHeight * kTwipsPerPixel;
    const int col = i % cols, row = i / cols;
    long left = col * cellW + (cellW - pw) / 2 + b.Pick(61) - 30;
    long top = -(row * cellH + (cellH - ph) / 2 + b.Pick(61) - 30);
    if (!b.Add(o, left, top, pw, ph)) break;
  }

  // Connections to the right-hand neighbour and, for every other object, to
  // the one below: about 1.5 per object.
  auto connect = [&](int from, int to, bool horizontal) {
    const int k = b.connections;
    ConnectionRecord c = b.NewConnection(from, to);
    if (k % 2 == 1) {
      c.routing = kRoutingCustom;
      c.fromEdge = horizontal ? 3 : 4;  // right or bottom
      c.toEdge = horizontal ? 1 : 2;    // left or top
    }
    if ((k / 2) % 2 == 0) {
      c.toConnector = b.Arrow();
      b.Caption(c, b.ed.doc.DefaultDef.style);
    }
    if (k % 3 == 0) c.rounding = 1;
    c.lineStyle = static_cast<i16>(k % 7 == 0 ? 2 : 0);
    b.ed.doc.store.AppendNew(c);
    ++b.connections;
  };
  const int count = static_cast<int>(b.objects.size());
  for (int i = 0; i < count; ++i) {
    if ((i + 1) % cols != 0 && i + 1 < count) connect(i, i + 1, true);
    if (i % 2 == 1 && i + cols < count) connect(i, i + cols, false);
  }

  // Shapes framing blocks of cells.
  for (int s = 0; s < n / 20; ++s) {
    ShapeRecord r = b.ed.doc.DefaultDef.shape;
    r.shapeKind = kShapeKinds[s % 9];
    if (s % 4 == 1) r.corners = kCornersRound;
    if (s % 4 == 2) r.frameLines = kFrameDouble;
    int col = b.Pick(std::max(1, cols - 2)), row = b.Pick(std::max(1, rows - 1));
    long left = col * cellW, top = -(row * cellH);
    b.AddShape(r, left, top, left + 3 * cellW, top - 2 * cellH);
  }
}

// A text style of its own, as texts collect them over years and machines:
// one of eight faces of the font table, mostly the sizes of ordinary text
// (8 to 14 points), now and then a small note or a heading, bold,
// slanted, underlined or struck out now and then, a height a few twips off
// the table's (another machine's fonts) and the bytes Windows fills in
// differently (quality, precision). Most styles of a large diagram differ.
TextStyle RandomStyle(Builder& b) {
  TextStyle style = b.ed.doc.DefaultDef.style;
  const FontTable& fonts = b.ed.res.fonts;
  if (fonts.faceCount == 0) return style;
  const FontTable::Face& face = fonts.faces[b.Pick(std::min(fonts.faceCount, 8))];
  const int sizes = face.SizeCount();
  if (sizes == 0) return style;
  const int roll = b.Pick(10);
  const int k = std::min(sizes - 1, roll == 0 ? 0 : roll == 1 ? 5 + b.Pick(3) : 1 + b.Pick(4));
  style.font = face.fonts[k];
  style.pointSize = face.sizes[k];
  style.font.lfHeight = static_cast<i16>(style.font.lfHeight + b.Pick(12));
  style.font.lfWeight = b.Pick(3) == 0 ? 700 : 400;
  style.font.lfItalic = b.Pick(4) == 0;
  style.font.lfUnderline = b.Pick(8) == 0;
  style.font.lfStrikeOut = b.Pick(40) == 0;
  style.font.lfQuality = static_cast<u8>(b.Pick(3));
  static const u8 kPrecision[] = {0, 3, 7};
  style.font.lfOutPrecision = kPrecision[b.Pick(3)];
  static const i16 kH[] = {kAlignLeft, kAlignCenter, kAlignRight};
  static const i16 kV[] = {kAlignTop, kAlignMiddle, kAlignBottom};
  style.hAlign = kH[b.Pick(3)];
  style.vAlign = kV[b.Pick(3)];
  return style;
}

void Random(Builder& b, int n) {
  const long pageW = b.pageW * 1440L, pageH = b.pageH * 1440L;
  // Its objects overlap, so the diagram allows it (a drag may end on one).
  b.ed.doc.DefaultDef.bAllowOverlap = 1;
  const std::vector<LibraryEntry>& pictures = b.sources.pictures;

  // Large shapes first, so that they lie under the objects.
  for (int s = 0; s < n / 20; ++s) {
    ShapeRecord r = b.ed.doc.DefaultDef.shape;
    r.shapeKind = kShapeKinds[b.Pick(9)];
    if (b.Pick(3) == 0) r.corners = kCornersRound;
    if (b.Pick(3) == 0) r.frameLines = kFrameDouble;
    const long w = 1440 + b.Pick(static_cast<int>(pageW / 3)), h = 1440 + b.Pick(static_cast<int>(pageH / 3));
    const long left = b.Pick(static_cast<int>(std::max(1L, pageW - w)));
    const long top = -b.Pick(static_cast<int>(std::max(1L, pageH - h)));
    b.AddShape(r, left, top, left + w, top - h);
  }

  // Objects anywhere, overlapping, their pictures drawn at 50 % to 200 %.
  for (int i = 0; i < n; ++i) {
    const LibraryEntry& e = pictures[b.Pick(static_cast<int>(pictures.size()))];
    ObjectRecord o = b.NewObject(i, e);
    o.style = RandomStyle(b);
    o.style.lineCount = static_cast<i16>(1 + i % 3);
    o.style.autoBreak = i % 3 == 2;
    o.style.delimiter[0] = i % 3 == 1 ? ';' : '\0';
    if (b.Pick(10) == 0) SetFieldText(o.linkFile, "other.ov1");
    static const int kScale[] = {50, 75, 100, 100, 100, 125, 150, 200};
    const int scale = kScale[b.Pick(8)];
    const long pw = e.entryWidth * kTwipsPerPixel * scale / 100;
    const long ph = e.entryHeight * kTwipsPerPixel * scale / 100;
    if (!b.Add(o, b.Pick(static_cast<int>(pageW)), -b.Pick(static_cast<int>(pageH)), pw, ph)) break;
  }

  // About 1.4 connections per object between random pairs: long lines
  // across the page, every routing and pen, arrow pictures at one or both
  // ends, captions in styles of their own.
  const int count = static_cast<int>(b.objects.size());
  if (count < 2) return;
  for (int k = 0; k < count * 7 / 5; ++k) {
    const int from = b.Pick(count);
    int to = b.Pick(count - 1);
    if (to >= from) ++to;
    ConnectionRecord c = b.NewConnection(from, to);
    if (b.Pick(2) == 0) {
      c.routing = kRoutingCustom;
      c.fromEdge = static_cast<i16>(1 + b.Pick(4));
      c.toEdge = static_cast<i16>(1 + b.Pick(4));
      c.extend = static_cast<i16>(b.Pick(40));
    }
    if (b.Pick(3) != 0) c.toConnector = b.Arrow();
    if (b.Pick(4) == 0) c.fromConnector = b.Arrow();
    if (b.Pick(2) == 0) b.Caption(c, RandomStyle(b));
    c.rounding = static_cast<i16>(b.Pick(3) == 0);
    c.direct = static_cast<i16>(b.Pick(12) == 0);
    c.lineStyle = static_cast<i16>(b.Pick(4) == 0 ? b.Pick(5) : 0);
    c.thickness = static_cast<i16>(b.Pick(5) == 0 ? 1 + b.Pick(2) : 0);
    c.color = static_cast<i16>(b.Pick(4) == 0 ? b.Pick(5) : 0);
    b.ed.doc.store.AppendNew(c);
    ++b.connections;
  }
}

void Real(Builder& b, int n) {
  const long pageW = b.pageW * 1440L, pageH = b.pageH * 1440L;
  // A handful of pictures and three styles: steps, decisions (bold) and
  // notes (small italics); captions in the default style.
  std::vector<LibraryEntry> pictures;
  for (std::size_t i = 0; i < b.sources.pictures.size() && pictures.size() < 5; i += 3)
    pictures.push_back(b.sources.pictures[i]);
  TextStyle step = b.ed.doc.DefaultDef.style, decision = step, note = step;
  decision.font.lfWeight = 700;
  note.font.lfItalic = 1;
  if (b.ed.res.fonts.faceCount > 0 && b.ed.res.fonts.faces[0].SizeCount() > 0) {
    note.font = b.ed.res.fonts.faces[0].fonts[0];
    note.font.lfItalic = 1;
    note.pointSize = b.ed.res.fonts.faces[0].sizes[0];
  }

  // Lanes of steps from top to bottom, about as many lanes as fit the
  // page's shape.
  const int lanes = std::max(1, static_cast<int>(std::lround(std::sqrt(n * double(pageW) / pageH))));
  const int perLane = std::max(1, (n + lanes - 1) / lanes);
  const long laneW = pageW / lanes, rowH = pageH / perLane;
  for (int i = 0; i < n; ++i) {
    const int lane = i / perLane, row = i % perLane;
    const int kind = row % 7 == 3 ? 1 : (row % 11 == 5 ? 2 : 0);
    const LibraryEntry& e = pictures[kind == 1 ? 0 : 1 + b.Pick(static_cast<int>(pictures.size()) - 1)];
    ObjectRecord o = b.NewObject(i, e);
    const TextStyle& s = kind == 1 ? decision : kind == 2 ? note : step;
    o.style.font = s.font;
    o.style.pointSize = s.pointSize;
    o.style.hAlign = kind == 2 ? kAlignLeft : kAlignRight;
    o.style.vAlign = kAlignMiddle;
    const long pw = e.entryWidth * kTwipsPerPixel, ph = e.entryHeight * kTwipsPerPixel;
    const long left = lane * laneW + (laneW - pw) / 3 + b.Pick(41) - 20;
    const long top = -(row * rowH + (rowH - ph) / 2);
    if (!b.Add(o, left, top, pw, ph)) break;
  }

  // Each step to the next in its lane; a decision also to the step beside
  // it in the next lane; now and then a loop back two steps.
  const int count = static_cast<int>(b.objects.size());
  auto connect = [&](int from, int to, int fromEdge, int toEdge, bool caption) {
    ConnectionRecord c = b.NewConnection(from, to);
    c.toConnector = b.sources.arrows.front();
    if (fromEdge) {
      c.routing = kRoutingCustom;
      c.fromEdge = static_cast<i16>(fromEdge);
      c.toEdge = static_cast<i16>(toEdge);
    }
    if (caption) b.Caption(c, b.ed.doc.DefaultDef.style);
    c.rounding = 1;
    b.ed.doc.store.AppendNew(c);
    ++b.connections;
  };
  for (int i = 0; i < count; ++i) {
    const int lane = i / perLane, row = i % perLane;
    if (row + 1 < perLane && i + 1 < count) connect(i, i + 1, 0, 0, false);
    if (row % 7 == 3 && lane + 1 < lanes && i + perLane < count) connect(i, i + perLane, 3, 1, true);
    else if (row % 4 == 2 && row >= 2) connect(i, i - 2, 1, 1, true);
  }

  // Frames around groups of steps in a lane.
  for (int s = 0; s < n / 20; ++s) {
    ShapeRecord r = b.ed.doc.DefaultDef.shape;
    r.shapeKind = s % 5 == 0 ? kShapeEllipse : kShapeRectangle;
    if (s % 3 == 1) r.corners = kCornersRound;
    const int lane = b.Pick(lanes), row = b.Pick(std::max(1, perLane - 6));
    const long left = lane * laneW + 30, top = -(row * rowH);
    b.AddShape(r, left, top, left + laneW - 60, top - 6 * rowH);
  }
}

// The faces the styles of old diagrams name, as Windows 3.x wrote them
// (its own raster faces, the first TrueType ones, the vector ones), with
// the pitch and family byte it filled in and how often diagrams used each.
struct LegacyFace {
  const char* name;
  u8 pitchAndFamily;
  bool raster;  // enumerated with a width and the draft quality
  int weight;
};
const LegacyFace kLegacyFaces[] = {
    {"Arial", 0x22, false, 30},        {"Times New Roman", 0x12, false, 14},
    {"MS Sans Serif", 0x22, true, 14}, {"Helv", 0x22, true, 8},
    {"Courier New", 0x31, false, 8},   {"Tms Rmn", 0x12, true, 6},
    {"MS Serif", 0x12, true, 4},       {"Courier", 0x31, true, 4},
    {"System", 0x22, true, 3},         {"Small Fonts", 0x22, true, 3},
    {"Arial Narrow", 0x22, false, 2},  {"Modern", 0x30, false, 2},
    {"Roman", 0x10, false, 1},         {"Script", 0x40, false, 1},
};
// Point sizes and how often each was chosen.
const int kLegacySizes[][2] = {{8, 12}, {9, 6}, {10, 30}, {11, 6}, {12, 20},
                               {14, 10}, {16, 3}, {18, 6}, {24, 4}, {36, 1}};
// Words of the texts, some with the accented letters of Windows-1252.
const char* const kLegacyWords[] = {
    "Auftrag",  "pr\xFC" "fen",   "Rechnung", "Best\xE4tigung", "Lager", "Kunde",
    "Commande", "re\xE7" "ue",    "Livraison", "Contr\xF4le",   "Order", "entry",
    "Invoice",  "check",          "Stock",    "report",          "\xDC" "bergabe", "Ende",
    "Start",    "Pr\xFC" "fung",  "Archiv",   "Druck",           "Fax",   "Versand"};

// A weighted pick: `table` holds {value, weight} pairs.
template <std::size_t N, typename Row, typename Weight>
std::size_t PickWeighted(Builder& b, const Row (&table)[N], Weight weight) {
  int total = 0;
  for (const Row& r : table) total += weight(r);
  int roll = b.Pick(total);
  for (std::size_t i = 0; i < N; ++i) {
    roll -= weight(table[i]);
    if (roll < 0) return i;
  }
  return N - 1;
}

// A style as one of the machines a diagram went through wrote it: each
// machine had its own heights for a size (its fonts' leading), precision
// and quality bytes; some styles came from a font dialog (the height as
// the character's, negative), raster faces carry their average width.
// A caption (`small`) takes one of the sizes up to 12 points.
TextStyle LegacyStyle(Builder& b, bool small = false) {
  TextStyle style = b.ed.doc.DefaultDef.style;
  const LegacyFace& face = kLegacyFaces[PickWeighted(b, kLegacyFaces, [](const LegacyFace& f) { return f.weight; })];
  const int pt = kLegacySizes[PickWeighted(b, kLegacySizes, [small](const int (&r)[2]) {
    return small && r[0] > 12 ? 0 : r[1];
  })][0];
  const int machine = b.Pick(5);
  LogFont& lf = style.font;
  std::memset(&lf, 0, sizeof lf);
  const int leading = pt * 20 * (10 + 3 * machine + (face.raster ? 4 : 0)) / 100;
  lf.lfHeight = static_cast<i16>(machine == 4 && !face.raster ? -20 * pt : 20 * pt + leading);
  lf.lfWidth = static_cast<i16>(face.raster ? pt * 20 * (40 + machine) / 100 : 0);
  const int w = b.Pick(100);
  lf.lfWeight = static_cast<i16>(w < 70 ? 400 : w < 97 ? 700 : 0);
  lf.lfItalic = b.Pick(7) == 0;
  lf.lfUnderline = b.Pick(20) == 0;
  lf.lfCharSet = 0;
  static const u8 kOut[] = {0, 1, 3, 3, 7};
  lf.lfOutPrecision = face.raster ? 1 : kOut[machine];
  lf.lfClipPrecision = face.raster ? 0 : 2;
  lf.lfQuality = face.raster ? 1 : static_cast<u8>(machine % 3);
  lf.lfPitchAndFamily = machine == 2 ? 0 : face.pitchAndFamily;
  std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", face.name);
  style.pointSize = static_cast<i16>(pt);
  static const i16 kH[] = {kAlignLeft, kAlignCenter, kAlignCenter, kAlignRight};
  static const i16 kV[] = {kAlignTop, kAlignMiddle, kAlignBottom, kAlignBottom};
  style.hAlign = kH[b.Pick(4)];
  style.vAlign = kV[b.Pick(4)];
  return style;
}

// A text of one to four lines (one line, delimited by ';' or '|', or
// broken automatically into two to four), within the 149 characters.
void LegacyText(Builder& b, int i, ObjectRecord& o) {
  auto word = [&] { return std::string(kLegacyWords[b.Pick(static_cast<int>(std::size(kLegacyWords)))]); };
  std::string text;
  const int kind = i % 4;
  TextStyle& s = o.style;
  s.delimiter[0] = '\0';
  if (kind == 0) {
    text = word() + " " + std::to_string(i + 1);
    s.lineCount = 1;
    s.autoBreak = 0;
  } else if (kind == 1 || kind == 3) {
    const char delim = kind == 1 ? ';' : '|';
    const int lines = 2 + b.Pick(3);
    for (int k = 0; k < lines; ++k) {
      if (k) text += delim;
      text += word();
      if (k == lines - 1) text += " " + std::to_string(i + 1);
    }
    s.lineCount = static_cast<i16>(lines);
    s.autoBreak = 0;
    s.delimiter[0] = delim;
  } else {
    const int lines = 2 + b.Pick(3);
    const int words = lines + 1 + b.Pick(3);
    for (int k = 0; k < words; ++k) text += (k ? " " : "") + word();
    text += " " + std::to_string(i + 1);
    s.lineCount = static_cast<i16>(lines);
    s.autoBreak = 1;
  }
  if (text.size() > 149) text.resize(149);
  SetFieldText(o.text, text);
}

void Legacy(Builder& b, int n) {
  const int pageW = b.pageW, pageH = b.pageH;
  const int cols = std::max(1, static_cast<int>(std::ceil(std::sqrt(n * double(pageW) / pageH))));
  const int rows = std::max(1, (n + cols - 1) / cols);
  const int cellW = pageW * 1440 / cols, cellH = pageH * 1440 / rows;
  const std::vector<LibraryEntry>& pictures = b.sources.pictures;
  b.ed.doc.DefaultDef.bAllowOverlap = 1;

  // Frames first, around blocks of cells, so that they lie under the steps.
  for (int s = 0; s < n / 20; ++s) {
    ShapeRecord r = b.ed.doc.DefaultDef.shape;
    r.shapeKind = s % 6 == 0 ? kShapeEllipse : s % 6 == 1 ? kShapeDiamond : kShapeRectangle;
    if (s % 4 == 1) r.corners = kCornersRound;
    if (s % 5 == 2) r.frameLines = kFrameDouble;
    const int col = b.Pick(std::max(1, cols - 3)), row = b.Pick(std::max(1, rows - 2));
    const long left = col * long(cellW), top = -(row * long(cellH));
    b.AddShape(r, left, top, left + (2 + b.Pick(3)) * long(cellW), top - (1 + b.Pick(3)) * long(cellH));
  }

  // Steps on a loose grid, their pictures mostly at the library's size.
  for (int i = 0; i < n; ++i) {
    const LibraryEntry& e = pictures[b.Pick(static_cast<int>(pictures.size()))];
    ObjectRecord o = b.NewObject(i, e);
    o.style = LegacyStyle(b);
    LegacyText(b, i, o);
    if (b.Pick(12) == 0) SetFieldText(o.linkFile, "other.ov1");
    static const int kScale[] = {75, 100, 100, 100, 100, 100, 150, 200};
    const int scale = kScale[b.Pick(8)];
    const long pw = e.entryWidth * kTwipsPerPixel * scale / 100;
    const long ph = e.entryHeight * kTwipsPerPixel * scale / 100;
    const int col = i % cols, row = i / cols;
    const long left = col * long(cellW) + (cellW - pw) / 2 + b.Pick(201) - 100;
    const long top = -(row * long(cellH) + (cellH - ph) / 2 + b.Pick(201) - 100);
    if (!b.Add(o, left, top, pw, ph)) break;
  }

  // Each step to its right-hand neighbour, most to the one below, now and
  // then to a step anywhere on the page; arrows, captions in the styles of
  // the time, rounded corners and pens now and then.
  const int count = static_cast<int>(b.objects.size());
  auto connect = [&](int from, int to) {
    ConnectionRecord c = b.NewConnection(from, to);
    if (b.Pick(3) == 0) {
      c.routing = kRoutingCustom;
      c.fromEdge = static_cast<i16>(1 + b.Pick(4));
      c.toEdge = static_cast<i16>(1 + b.Pick(4));
    }
    if (b.Pick(4) != 0) c.toConnector = b.Arrow();
    if (b.Pick(10) == 0) c.fromConnector = b.Arrow();
    if (b.Pick(3) == 0) b.Caption(c, LegacyStyle(b, true));
    c.rounding = static_cast<i16>(b.Pick(4) == 0);
    c.lineStyle = static_cast<i16>(b.Pick(8) == 0 ? 1 + b.Pick(4) : 0);
    c.thickness = static_cast<i16>(b.Pick(10) == 0 ? 1 : 0);
    c.color = static_cast<i16>(b.Pick(10) == 0 ? 1 + b.Pick(4) : 0);
    b.ed.doc.store.AppendNew(c);
    ++b.connections;
  };
  for (int i = 0; i < count; ++i) {
    if ((i + 1) % cols != 0 && i + 1 < count) connect(i, i + 1);
    if (i % 3 != 2 && i + cols < count) connect(i, i + cols);
    if (b.Pick(25) == 0 && count > 1) {
      int to = b.Pick(count - 1);
      if (to >= i) ++to;
      connect(i, to);
    }
  }
}

}  // namespace

bool FamilyFromName(std::string_view name, Family* family) {
  for (Family f : {Family::Grid, Family::Random, Family::Real, Family::Legacy})
    if (name == FamilyName(f)) {
      *family = f;
      return true;
    }
  return false;
}

const char* FamilyName(Family family) {
  switch (family) {
    case Family::Random: return "random";
    case Family::Real: return "real";
    case Family::Legacy: return "legacy";
    default: return "grid";
  }
}

void PageSizeFor(int n, int* width, int* height) {
  double area = std::max(1, n) * 1.6;
  int w = static_cast<int>(std::ceil(std::sqrt(area * 1.6)));
  int h = static_cast<int>(std::ceil(area / std::max(w, 1)));
  *width = std::clamp(w, 8, 16);
  *height = std::clamp(h, 8, 10);
}

bool GenerateDiagram(Editor& ed, int n, unsigned seed, std::string* error, Family family) {
  Sources sources;
  std::vector<LibraryEntry> library;
  std::vector<ConnectorEntry> connectors;
  if (!ReadLibraryFile(ed, "object.dat", &library) || !ReadConnectorLibrary(ed, &connectors)) {
    if (error) *error = "object.dat or connect.dat missing in " + ed.res.szProgramDir;
    return false;
  }
  for (const LibraryEntry& e : library) {
    std::string bitmap = FieldText(e.entryBitmap);
    if (bitmap != "connect.bmp" && bitmap != "text.bmp" && e.entryWidth > 0 && e.entryHeight > 0)
      sources.pictures.push_back(e);
  }
  for (const ConnectorEntry& c : connectors)
    if (FieldText(c.name) != "None" && c.width > 0) sources.arrows.push_back(c);
  if (sources.pictures.size() < 2 || sources.arrows.empty()) {
    if (error) *error = "the libraries hold too few pictures or no connector pictures";
    return false;
  }

  FreeAllConnections(ed);
  FreeAllObjects(ed);
  FreeAllShapes(ed);

  Builder b{ed, std::mt19937(seed), sources, 8, 8, {}, 0};
  PageSizeFor(n, &b.pageW, &b.pageH);
  ed.doc.PageDef.width = static_cast<i16>(b.pageW);
  ed.doc.PageDef.height = static_cast<i16>(b.pageH);
  ed.doc.PageDef.layout = b.pageW > b.pageH ? 1 : 0;
  // A page text names the diagram; an empty one (n = 0) has none.
  char pageText[64] = "";
  if (n > 0) std::snprintf(pageText, sizeof pageText, "Generated diagram of %d objects", n);
  SetFieldText(ed.doc.PageDef.text, pageText);
  ed.doc.PageDef.style.hAlign = kAlignLeft;
  ed.doc.PageDef.style.vAlign = kAlignTop;

  switch (family) {
    case Family::Grid: Grid(b, n); break;
    case Family::Random: Random(b, n); break;
    case Family::Real: Real(b, n); break;
    case Family::Legacy: Legacy(b, n); break;
  }

  // One whole redraw fills in the extents and drawn boxes.
  if (!CreatePageBitmap(ed)) {
    if (error) *error = "the page bitmap could not be created";
    return false;
  }
  RedrawDiagram(ed, ed.page->dc(), 1);
  return true;
}

}  // namespace orv::bench

namespace orv::bench {

int GiveTextsStylesOfTheirOwn(Editor& ed) {
  const FontTable& fonts = ed.res.fonts;
  const int faces = std::min(fonts.faceCount, 8);
  if (faces == 0) return 0;
  std::set<std::string> distinct;
  int i = 0;
  auto restyle = [&](TextStyle& style) {
    const FontTable::Face& face = fonts.faces[i % faces];
    const int sizes = face.SizeCount();
    if (sizes == 0) return;
    // The sizes of ordinary text (as the one style's), each a few twips
    // taller or shorter.
    const int k = std::min(sizes - 1, 1 + (i / faces) % 4);
    style.font = face.fonts[k];
    style.pointSize = face.sizes[k];
    style.font.lfHeight = static_cast<i16>(style.font.lfHeight + (i / (faces * 4)) % 12);
    style.font.lfWeight = (i / 7) % 2 ? 700 : 400;
    style.font.lfItalic = static_cast<u8>((i / 11) % 2);
    style.font.lfUnderline = static_cast<u8>((i / 13) % 2);
    distinct.emplace(reinterpret_cast<const char*>(&style.font), sizeof style.font);
    ++i;
  };
  for (Handle h : ed.doc.store.Handles(ChainKind::Objects))
    if (ObjectRecord* o = ed.doc.store.Object(h)) restyle(o->style);
  for (Handle h : ed.doc.store.Handles(ChainKind::Connections))
    if (ConnectionRecord* c = ed.doc.store.Connection(h); c && c->caption[0]) restyle(c->style);
  RedrawDiagram(ed, ed.page->dc(), 1);
  return static_cast<int>(distinct.size());
}

int GiveTextsFontsOfTheirOwn(Editor& ed) {
  const FontTable& fonts = ed.res.fonts;
  const int faces = std::min(fonts.faceCount, 8);
  if (faces == 0) return 0;
  std::set<std::string> distinct;
  int i = 0;
  auto refont = [&](TextStyle& style) {
    const FontTable::Face& face = fonts.faces[i % faces];
    if (face.SizeCount() == 0) return;
    const int variant = i / faces;
    const int px = 8 + variant % 20;
    style.font = face.fonts[0];
    // A character height in twips (negative); up to 7 twips more is still
    // the same pixel size at 96 dpi.
    style.font.lfHeight = static_cast<i16>(-(15 * px + (variant / 320) % 8));
    style.font.lfWeight = (variant / 20) % 2 ? 700 : 400;
    style.font.lfItalic = static_cast<u8>((variant / 40) % 2);
    style.font.lfUnderline = static_cast<u8>((variant / 80) % 2);
    style.font.lfStrikeOut = static_cast<u8>((variant / 160) % 2);
    style.pointSize = static_cast<i16>(px * 3 / 4);
    distinct.emplace(reinterpret_cast<const char*>(&style.font), sizeof style.font);
    ++i;
  };
  for (Handle h : ed.doc.store.Handles(ChainKind::Objects))
    if (ObjectRecord* o = ed.doc.store.Object(h)) refont(o->style);
  for (Handle h : ed.doc.store.Handles(ChainKind::Connections))
    if (ConnectionRecord* c = ed.doc.store.Connection(h); c && c->caption[0]) refont(c->style);
  RedrawDiagram(ed, ed.page->dc(), 1);
  return static_cast<int>(distinct.size());
}

}  // namespace orv::bench
