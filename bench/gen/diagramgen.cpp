#include "diagramgen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "canvas/redraw.h"
#include "connections/connectorlib.h"
#include "diagram/records.h"
#include "editor/editor.h"
#include "editor/pagebitmap.h"
#include "objects/library.h"
#include "platform/pagesurface.h"

namespace orv::bench {

namespace {

constexpr int kTwipsPerPixel = 15;  // 1440 twips per inch at 96 pixels per inch


const char* const kWords[] = {"Check", "order", "Review", "stock", "Send", "invoice", "Update",
                              "record", "Approve", "request", "Print", "report", "Store", "data"};

}  // namespace

void PageSizeFor(int n, int* width, int* height) {
  double area = std::max(1, n) * 1.6;
  int w = static_cast<int>(std::ceil(std::sqrt(area * 1.6)));
  int h = static_cast<int>(std::ceil(area / std::max(w, 1)));
  *width = std::clamp(w, 8, 16);
  *height = std::clamp(h, 8, 10);
}

bool GenerateDiagram(Editor& ed, int n, unsigned seed, std::string* error) {
  std::vector<LibraryEntry> library, pictures;
  std::vector<ConnectorEntry> connectors, arrows;
  if (!ReadLibraryFile(ed, "object.dat", &library) || !ReadConnectorLibrary(ed, &connectors)) {
    if (error) *error = "object.dat or connect.dat missing in " + ed.doc.szProgramDir;
    return false;
  }
  for (const LibraryEntry& e : library) {
    std::string bitmap = FieldText(e.entryBitmap);
    if (bitmap != "connect.bmp" && bitmap != "text.bmp" && e.entryWidth > 0 && e.entryHeight > 0)
      pictures.push_back(e);
  }
  for (const ConnectorEntry& c : connectors)
    if (FieldText(c.name) != "None" && c.width > 0) arrows.push_back(c);
  if (pictures.empty() || arrows.empty()) {
    if (error) *error = "the libraries hold no pictures or no connector pictures";
    return false;
  }

  std::mt19937 random(seed);
  auto pick = [&random](int count) {
    return static_cast<int>(random() % static_cast<unsigned>(count));
  };

  FreeAllConnections(ed);
  FreeAllObjects(ed);
  FreeAllShapes(ed);

  int pageW, pageH;
  PageSizeFor(n, &pageW, &pageH);
  ed.PageDef.width = static_cast<i16>(pageW);
  ed.PageDef.height = static_cast<i16>(pageH);
  ed.PageDef.layout = pageW > pageH ? 1 : 0;
  char pageText[64];
  std::snprintf(pageText, sizeof pageText, "Generated diagram of %d objects", n);
  SetFieldText(ed.PageDef.text, pageText);
  ed.PageDef.style.hAlign = kAlignLeft;
  ed.PageDef.style.vAlign = kAlignTop;

  const int cols = std::max(1, static_cast<int>(std::ceil(std::sqrt(n * double(pageW) / pageH))));
  const int rows = std::max(1, (n + cols - 1) / cols);
  const int cellW = pageW * 1440 / cols, cellH = pageH * 1440 / rows;

  // Objects on a grid, each centred in its cell with a little jitter and
  // kept inside the page.
  std::vector<Handle> objects;
  objects.reserve(n);
  for (int i = 0; i < n; ++i) {
    const LibraryEntry& e = pictures[pick(static_cast<int>(pictures.size()))];
    ObjectRecord o = ed.DefaultDef.object;
    o.kind = -1;
    char text[150];
    std::snprintf(text, sizeof text, "Obj%d", i + 1);
    SetFieldText(o.name, text);
    SetFieldText(o.pictureFile, FieldText(e.entryBitmap));
    const char* a = kWords[pick(14)];
    const char* b = kWords[pick(14)];
    switch (i % 3) {
      case 0:  // one line
        std::snprintf(text, sizeof text, "%s %d", a, i + 1);
        o.style.lineCount = 1;
        break;
      case 1:  // two delimited lines
        std::snprintf(text, sizeof text, "%s;%s %d", a, b, i + 1);
        o.style.lineCount = 2;
        o.style.autoBreak = 0;
        o.style.delimiter[0] = ';';
        break;
      default:  // three lines broken automatically
        std::snprintf(text, sizeof text, "%s the %s %d", a, b, i + 1);
        o.style.lineCount = 3;
        o.style.autoBreak = 1;
        break;
    }
    SetFieldText(o.text, text);
    o.style.vAlign = (i % 5 == 0) ? kAlignMiddle : kAlignBottom;
    if (i % 10 == 7) SetFieldText(o.linkFile, "other.ov1");

    const int pw = e.entryWidth * kTwipsPerPixel, ph = e.entryHeight * kTwipsPerPixel;
    const int col = i % cols, row = i / cols;
    long left = col * cellW + (cellW - pw) / 2 + pick(61) - 30;
    long top = -(row * cellH + (cellH - ph) / 2 + pick(61) - 30);
    left = std::clamp<long>(left, 0, std::max(0, pageW * 1440 - pw));
    top = std::clamp<long>(top, -std::max(0, pageH * 1440 - ph), 0);
    o.pictureRect = Rect16{ClampI16(left), ClampI16(top), ClampI16(left + pw), ClampI16(top - ph)};
    o.extentRect = o.pictureRect;
    o.number = static_cast<i16>(i + 1);
    Handle h = ed.store.AppendNew(o);
    if (!h) break;
    objects.push_back(h);
  }

  // Connections to the right-hand neighbour and, for every other object, to
  // the one below: about 1.5 per object.
  int k = 0;
  auto connect = [&](int from, int to, bool horizontal) {
    ConnectionRecord c = ed.DefaultDef.connection;
    c.fromObject = objects[from];
    c.toObject = objects[to];
    c.fromNumber = static_cast<i16>(from + 1);
    c.toNumber = static_cast<i16>(to + 1);
    if (k % 2 == 1) {
      c.routing = kRoutingCustom;
      c.fromEdge = horizontal ? 3 : 4;  // right or bottom
      c.toEdge = horizontal ? 1 : 2;    // left or top
    }
    if ((k / 2) % 2 == 0) {
      c.toConnector = arrows[pick(static_cast<int>(arrows.size()))];
      char caption[32];
      std::snprintf(caption, sizeof caption, "c%d", k + 1);
      SetFieldText(c.caption, caption);
      c.style = ed.DefaultDef.style;
      c.style.vAlign = kAlignTop;
    }
    if (k % 3 == 0) c.rounding = 1;
    c.lineStyle = static_cast<i16>(k % 7 == 0 ? 2 : 0);
    ed.store.AppendNew(c);
    ++k;
  };
  const int count = static_cast<int>(objects.size());
  for (int i = 0; i < count; ++i) {
    if ((i + 1) % cols != 0 && i + 1 < count) connect(i, i + 1, true);
    if (i % 2 == 1 && i + cols < count) connect(i, i + cols, false);
  }

  // Shapes framing blocks of cells.
  static const i16 kKinds[] = {kShapeRectangle,    kShapeEllipse,      kShapeDiamond,
                               kShapeHexagon,      kShapeOctagon,      kShapeTriangleUp,
                               kShapeTriangleDown, kShapeTriangleLeft, kShapeTriangleRight};
  for (int s = 0; s < n / 20; ++s) {
    ShapeRecord r = ed.DefaultDef.shape;
    r.shapeKind = kKinds[s % 9];
    if (s % 4 == 1) r.corners = kCornersRound;
    if (s % 4 == 2) r.frameLines = kFrameDouble;
    int col = pick(std::max(1, cols - 2)), row = pick(std::max(1, rows - 1));
    long left = col * cellW, top = -(row * cellH);
    r.rect =
        Rect16{ClampI16(left), ClampI16(top), ClampI16(std::min<long>(left + 3 * cellW, pageW * 1440)),
               ClampI16(std::max<long>(top - 2 * cellH, -pageH * 1440))};
    ed.store.AppendNew(r);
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
