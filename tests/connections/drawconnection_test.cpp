// Drawing connections into the page bitmap: pens, connector pictures turned
// and mirrored for each side, rounded corners, the boxes left in the record
// and the state DrawConnection changes.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "connections/connection.h"
#include "connections/connectiondraw.h"
#include "connections/route.h"
#include "editor/editor.h"
#include "editor/pagebitmap.h"
#include "editor/strings.h"
#include "platform/dc.h"
#include "platform/pagesurface.h"
#include "render/redraw.h"
#include "support/diagramfixture.h"
#include "support/testing.h"

namespace orv {
namespace {

// A 24-bit bitmap file from rows of '#' (black) and '.' (white).
void WriteBitmap(const std::string& path, const std::vector<std::string>& rows) {
  const int h = int(rows.size()), w = int(rows[0].size());
  const int stride = (w * 3 + 3) & ~3;
  std::string data(54 + stride * h, '\0');
  auto put32 = [&](int at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) data[at + i] = char((v >> (8 * i)) & 0xFF);
  };
  data[0] = 'B';
  data[1] = 'M';
  put32(2, std::uint32_t(data.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, std::uint32_t(w));
  put32(22, std::uint32_t(h));
  data[26] = 1;
  data[28] = 24;
  for (int y = 0; y < h; ++y) {
    const std::string& row = rows[h - 1 - y];  // bottom-up
    for (int x = 0; x < w; ++x) {
      const char v = row[x] == '#' ? 0 : char(0xFF);
      data[54 + y * stride + x * 3] = v;
      data[54 + y * stride + x * 3 + 1] = v;
      data[54 + y * stride + x * 3 + 2] = v;
    }
  }
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(data.data(), 1, data.size(), f);
  std::fclose(f);
}

std::vector<std::string> Filled(int n, char c) { return std::vector<std::string>(n, std::string(n, c)); }

// An arrow pointing down: a full top row narrowing to two pixels at the
// bottom.
std::vector<std::string> DownArrow() {
  std::vector<std::string> rows;
  for (int r = 0; r < 10; ++r) {
    std::string row(10, '.');
    for (int c = r / 2; c <= 9 - r / 2; ++c) row[c] = '#';
    rows.push_back(row);
  }
  return rows;
}

ConnectorEntry Connector(const char* name, const char* file, int size) {
  ConnectorEntry e = ZeroRecord<ConnectorEntry>();
  SetFieldText(e.name, name);
  SetFieldText(e.bitmapFile, file);
  e.width = i16(size);
  e.height = i16(size);
  return e;
}

struct Page {
  test::TestEditor t;
  Editor& ed = t.ed;
  std::string dir = test::TempDir();
  std::vector<std::pair<Handle, const RoutePlan*>> routed;
  RoutePlan last;
  bool lastDrawn = false;

  Page() {
    ed.res.szProgramDir = dir + "/";
    WriteBitmap(dir + "/arrow.bmp", DownArrow());
    WriteBitmap(dir + "/black.bmp", Filled(10, '#'));
    WriteBitmap(dir + "/white.bmp", Filled(10, '.'));
    EXPECT_TRUE(CreatePageBitmap(ed));
    ed.connDraw.onRouted = [this](Handle, const RoutePlan* plan) {
      lastDrawn = plan != nullptr;
      if (plan) last = *plan;
    };
  }

  // The editor's default object: a "text.bmp" picture with "Text".
  Handle AddObject(Rect16 r) { return test::AddObject(ed, {r, "text.bmp", "Text"}); }

  Handle Connect(Handle from, Handle to, const std::function<void(ConnectionRecord&)>& setup = {}) {
    return test::Connect(ed, from, to, [&](ConnectionRecord& c) {
      c.extend = 0;
      if (setup) setup(c);
    });
  }

  ConnectionRecord& Record(Handle c) { return *ed.doc.store.Connection(c); }

  // Draws one connection as the redraw does.
  void Draw(Handle c, Dc* dc = nullptr) {
    DrawConnection(ed, dc ? *dc : ed.page->dc(), c, *ed.doc.store.Object(Record(c).fromObject),
                   *ed.doc.store.Object(Record(c).toObject));
  }

  const QImage& Image() { return ed.page->image(); }
  QRgb Pixel(int x, int y) { return Image().pixel(x, y) & 0xFFFFFF; }
  bool Dark(int x, int y) { return Pixel(x, y) != 0xFFFFFF; }
  int CountDark(int x0, int y0, int x1, int y1) {  // half-open pixel box
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += Dark(x, y);
    return n;
  }
};

// Objects of 100 x 100 pixels; twips are 15 to a pixel at 96 dpi.
constexpr Rect16 kUpperLeft{1500, -1500, 3000, -3000};    // pixels 100..200
constexpr Rect16 kLowerRight{4500, -4500, 6000, -6000};   // pixels 300..400

struct SideCase {
  const char* what;
  i16 fromEdge, toEdge;
  int side;
};

TEST(DrawConnection, ADownArrowPointsIntoTheObjectFromEverySide) {
  const SideCase cases[] = {
      {"line reaches the top", kEdgeRight, kEdgeTop, kSideTop},
      {"line reaches the bottom", kEdgeRight, kEdgeBottom, kSideBottom},
      {"line reaches the left side", kEdgeRight, kEdgeLeft, kSideLeft},
      {"line reaches the right side", kEdgeRight, kEdgeRight, kSideRight},
  };
  for (const SideCase& sc : cases) {
    SCOPED_TRACE(sc.what);
    Page p;
    Handle a = p.AddObject(kUpperLeft), b = p.AddObject(kLowerRight);
    Handle c = p.Connect(a, b, [&](ConnectionRecord& r) {
      r.routing = kRoutingCustom;
      r.fromEdge = sc.fromEdge;
      r.toEdge = sc.toEdge;
      r.extend = 40;
      r.toConnector = Connector("Arrow", "arrow.bmp", 10);
    });
    p.Draw(c);
    ASSERT_TRUE(p.lastDrawn);
    EXPECT_EQ(p.last.endSide, sc.side);
    EXPECT_TRUE(p.t.boxes->shown.empty());

    // Lines parallel to the object's side at distance d = 1..12 pixels
    // outside it, counted over 17 pixels across the line's end.
    const int ex = p.last.Last().x / 15, ey = -p.last.Last().y / 15;
    auto count = [&](int d) {
      switch (sc.side) {
        case kSideTop: return p.CountDark(ex - 8, 300 - d, ex + 9, 301 - d);
        case kSideBottom: return p.CountDark(ex - 8, 399 + d, ex + 9, 400 + d);
        case kSideLeft: return p.CountDark(300 - d, ey - 8, 301 - d, ey + 9);
        default: return p.CountDark(399 + d, ey - 8, 400 + d, ey + 9);
      }
    };
    int tip = 0, base = 0;
    for (int d = 1; d <= 12; ++d) {
      const int n = count(d);
      if (n >= 2 && tip == 0) tip = d;
      if (n == 10) base = d;
    }
    ASSERT_GT(tip, 0);
    EXPECT_LE(tip, 2);            // the tip touches the object
    EXPECT_EQ(count(tip), 2);     // and is narrow
    EXPECT_EQ(base - tip, 9);     // the full row is the far end
    EXPECT_EQ(count(base + 1), 1);  // then only the line
  }
}

TEST(DrawConnection, ATenPixelConnectorIs150TwipsAndTheLineStopsThere) {
  Page p;
  Handle a = p.AddObject(kUpperLeft), b = p.AddObject(kLowerRight);
  Handle c = p.Connect(a, b, [](ConnectionRecord& r) {
    r.routing = kRoutingCustom;
    r.fromEdge = kEdgeRight;
    r.toEdge = kEdgeTop;
    r.toConnector = Connector("Blank", "white.bmp", 10);
  });
  p.Draw(c);
  ASSERT_EQ(p.last.kind, RouteKind::RT1);
  // The route ends 150 twips above the object's top (-4500).
  EXPECT_EQ(p.last.Last(), (RoutePoint{5250, -4350}));
  // A blank picture leaves the gap white: the line stops 10 pixels above the
  // object.
  EXPECT_TRUE(p.Dark(350, 289));
  for (int y = 290; y < 300; ++y) EXPECT_FALSE(p.Dark(350, y)) << y;

  // A black picture fills exactly 10 x 10 pixels of the gap.
  p.Record(c).toConnector = Connector("Box", "black.bmp", 10);
  ASSERT_TRUE(CreatePageBitmap(p.ed));
  p.Draw(c);
  EXPECT_EQ(p.CountDark(330, 285, 370, 300), 10 * 10 + 5);  // the box and the line above it
  EXPECT_EQ(p.CountDark(345, 290, 355, 300), 100);
  // workBox: the route (3000, -2250) .. (5250, -4350), united with twice the
  // picture around its origin (5175, -4350), grown by 10.
  EXPECT_EQ(p.Record(c).workBox, (Rect16{2990, -2240, 5335, -4510}));
  EXPECT_EQ(p.Record(c).drawnBox, p.Record(c).workBox);
}

TEST(DrawConnection, AtHalfViewTheDeclaredSizeIsHalvedAndCutFromTheFile) {
  for (bool lastRowAndColumnOnly : {false, true}) {
    SCOPED_TRACE(lastRowAndColumnOnly);
    Page p;
    std::vector<std::string> rows = Filled(15, lastRowAndColumnOnly ? '.' : '#');
    if (lastRowAndColumnOnly) {
      rows[14] = std::string(15, '#');
      for (std::string& row : rows) row[14] = '#';
    }
    WriteBitmap(p.dir + "/c15.bmp", rows);
    p.ed.view.nViewMode = 1;
    SetMapping(p.ed, p.ed.page->dc());
    // 30 twips to a pixel at 50 %.
    Handle a = p.AddObject({3000, -3000, 6000, -6000});    // pixels 100..200
    Handle b = p.AddObject({9000, -9000, 12000, -12000});  // pixels 300..400
    Handle c = p.Connect(a, b, [](ConnectionRecord& r) {
      r.routing = kRoutingCustom;
      r.fromEdge = kEdgeRight;
      r.toEdge = kEdgeTop;
      r.toConnector = Connector("C15", "c15.bmp", 15);
    });
    p.Draw(c);
    // W = H = 7 pixels: 210 twips of widening.
    EXPECT_EQ(p.last.Last(), (RoutePoint{10500, -8790}));
    const int inGap = p.CountDark(330, 293, 370, 300);
    // All black: a 7 x 7 block; only the last row and column: those are
    // not among the top-left 14 x 14 pixels taken, so nothing shows.
    EXPECT_EQ(inGap, lastRowAndColumnOnly ? 0 : 49);
  }
}

TEST(DrawConnection, PenWidthStyleAndColour) {
  struct PenCase {
    i16 thickness, color, preview;
    int pixels;
    QRgb rgb;
  };
  const PenCase cases[] = {
      {0, 0, 0, 1, 0x000000}, {1, 1, 0, 2, 0xFF0000}, {2, 2, 0, 4, 0x0000FF},
      {0, 3, 0, 1, 0x00FF00}, {0, 4, 0, 1, 0xC8C8C8}, {0, 4, 1, 1, 0x6400FF},
      {0, 7, 0, 1, 0xC8C8C8},  // an unknown colour is the last one, gray
  };
  for (const PenCase& pc : cases) {
    SCOPED_TRACE(::testing::Message() << pc.thickness << " " << pc.color << " " << pc.preview);
    Page p;
    Handle a = p.AddObject(kUpperLeft), b = p.AddObject(kLowerRight);
    Handle c = p.Connect(a, b, [&](ConnectionRecord& r) {
      r.routing = kRoutingCustom;
      r.fromEdge = kEdgeRight;
      r.toEdge = kEdgeTop;
      r.thickness = pc.thickness;
      r.color = pc.color;
    });
    p.ed.connDraw.bConnectionPreview = pc.preview;
    p.Draw(c);
    // The horizontal leg runs at y = -2250 (row 150) from x 3000 to 5250.
    EXPECT_EQ(p.CountDark(260, 140, 261, 160), pc.pixels);
    EXPECT_EQ(p.Pixel(260, 150), pc.rgb);
  }
  EXPECT_EQ(CreateConnectionPen(ZeroRecord<ConnectionRecord>(), false), CreatePen(PS_SOLID, 1, 0));
  ConnectionRecord r = ZeroRecord<ConnectionRecord>();
  const int styles[] = {PS_SOLID, PS_DOT, PS_DASH, PS_DASHDOT, PS_DASHDOTDOT, PS_DASHDOTDOT};
  for (i16 s = 0; s < 6; ++s) {
    r.lineStyle = s;
    EXPECT_EQ(CreateConnectionPen(r, false).style, styles[s]) << s;
  }
}

TEST(DrawConnection, RoundedCornersBulgeTowardTheirVertex) {
  for (i16 rounding : {i16(0), i16(20)}) {
    SCOPED_TRACE(rounding);
    Page p;
    Handle a = p.AddObject(kUpperLeft);
    Handle b = p.AddObject({6000, -6000, 7500, -7500});
    Handle c = p.Connect(a, b, [&](ConnectionRecord& r) { r.rounding = rounding; });
    p.Draw(c);
    ASSERT_EQ(p.last.kind, RouteKind::BT);
    // The first corner is at (2250, -4500), pixel (150, 300).
    const bool square = rounding == 0;
    EXPECT_EQ(p.Dark(150, 300), square);
    // With rounding 20 (1440 twips, limited by no leg here) the arc passes
    // through the point nearest the vertex, about pixel (178, 272), and
    // not through its mirror image beyond the centre.
    EXPECT_EQ(p.CountDark(176, 270, 181, 275) > 0, !square);
    EXPECT_EQ(p.CountDark(311, 133, 317, 139), 0);
    // The second corner at (6750, -4500) turns the other way.
    EXPECT_EQ(p.Dark(450, 300), square);
    EXPECT_EQ(p.CountDark(419, 325, 424, 331) > 0, !square);
  }
}

TEST(DrawConnection, EndsAreExchangedWhenTheToObjectIsHigher) {
  Page p;
  const Rect16 lower{1500, -3000, 3000, -4500};
  const Rect16 higher{4500, -2985, 6000, -4485};
  Handle a = p.AddObject(lower), b = p.AddObject(higher);
  Handle c = p.Connect(a, b, [](ConnectionRecord& r) { r.fromPoint = 0; });
  p.Draw(c);
  // The higher object is the first end, with the from-point 0.
  ObjectRecord first = *p.ed.doc.store.Object(a), second = *p.ed.doc.store.Object(b);
  OrderConnectionEnds(first, second);
  EXPECT_EQ(first.pictureRect, higher);
  EXPECT_EQ(second.pictureRect, lower);
  EXPECT_EQ(p.last.kind, RouteKind::LR1);
  const std::vector<RoutePoint> expected{{4500, -4485}, {3750, -4485}, {3750, -3750}, {3000, -3750}};
  EXPECT_EQ(std::vector<RoutePoint>(p.last.p, p.last.p + p.last.count), expected);

  // Equal tops keep the record's order.
  Page q;
  Handle d = q.AddObject(lower), e = q.AddObject({4500, -3000, 6000, -4500});
  first = *q.ed.doc.store.Object(d);
  second = *q.ed.doc.store.Object(e);
  OrderConnectionEnds(first, second);
  EXPECT_EQ(first.pictureRect, lower);
}

TEST(DrawConnection, TheRedrawOfThePageEndsTheConnectTool) {
  Page p;
  Handle a = p.AddObject(kUpperLeft), b = p.AddObject(kLowerRight);
  Handle c = p.Connect(a, b);
  p.Record(c).workBox = Rect16{1, 2, 3, 4};
  p.ed.sel.nCurrentTool = 101;
  p.ed.sel.hSelConnection = c;
  p.ed.sel.bFromPicked = 1;
  p.ed.sel.bToPicked = 1;

  // Drawing one connection, on a canvas window or on the page, leaves the
  // tool state alone.
  QImage other(200, 200, QImage::Format_RGB32);
  Dc window(&other);
  SetMapping(p.ed, window);
  p.Draw(c, &window);
  p.Record(c).workBox = Rect16{1, 2, 3, 4};
  p.Draw(c);
  EXPECT_EQ(p.ed.sel.hSelConnection, c);
  EXPECT_EQ(p.ed.sel.nCurrentTool, 101);
  EXPECT_EQ(p.ed.sel.bFromPicked, 1);
  // Route BT from (2250, -3000) to (5250, -4500) without pictures, grown
  // by 10.
  EXPECT_EQ(p.Record(c).workBox, (Rect16{2240, -2990, 5260, -4510}));
  EXPECT_EQ(p.Record(c).drawnBox, p.Record(c).workBox);

  // The redraw of the page ends the connect tool, and leaves the last
  // connection's ends in routing order.
  RedrawWholePage(p.ed);
  EXPECT_EQ(p.ed.sel.hSelConnection, 0);
  EXPECT_EQ(p.ed.sel.nCurrentTool, 0);
  EXPECT_EQ(p.ed.sel.bFromPicked, 0);
  EXPECT_EQ(p.ed.sel.bToPicked, 0);
  ObjectRecord first = *p.ed.doc.store.Object(a), second = *p.ed.doc.store.Object(b);
  OrderConnectionEnds(first, second);
  EXPECT_EQ(p.ed.connDraw.FromObject.pictureRect, first.pictureRect);
  EXPECT_EQ(p.ed.connDraw.ToObject.pictureRect, second.pictureRect);

  // No connection: nothing happens at all.
  const ConnectionRecord before = p.Record(c);
  DrawConnection(p.ed, p.ed.page->dc(), 0, *p.ed.doc.store.Object(a), *p.ed.doc.store.Object(b));
  EXPECT_EQ(std::memcmp(&before, &p.Record(c), sizeof before), 0);
}

TEST(DrawConnection, CustomWithAnAutoEdgeDrawsNothingAndKeepsItsBox) {
  Page p;
  Handle a = p.AddObject(kUpperLeft), b = p.AddObject(kLowerRight);
  Handle c = p.Connect(a, b, [](ConnectionRecord& r) {
    r.routing = kRoutingCustom;
    r.fromEdge = kEdgeAuto;
    r.toEdge = kEdgeTop;
    r.workBox = Rect16{100, -200, 0, 0};
    r.toConnector = Connector("Arrow", "arrow.bmp", 10);
  });
  for (int i = 0; i < 3; ++i) p.Draw(c);
  EXPECT_FALSE(p.lastDrawn);
  EXPECT_EQ(p.CountDark(0, 0, 768, 960), 0);
  EXPECT_EQ(p.Record(c).workBox, (Rect16{0, 0, 100, -200}));  // normalized, not grown
  EXPECT_EQ(p.Record(c).drawnBox, p.Record(c).workBox);
  EXPECT_EQ(p.ed.sel.hSelConnection, 0);
}

TEST(DrawConnection, DirectDrawsOneSegmentWithPicturesAtBothEnds) {
  Page p;
  Handle a = p.AddObject(kUpperLeft), b = p.AddObject(kLowerRight);
  Handle c = p.Connect(a, b, [](ConnectionRecord& r) {
    r.direct = 1;
    r.rounding = 20;
    r.fromConnector = Connector("Box", "black.bmp", 10);
    r.toConnector = Connector("Box", "black.bmp", 10);
  });
  p.Draw(c);
  ASSERT_TRUE(p.last.direct);
  ASSERT_EQ(p.last.count, 2);
  // BT between the widened rectangles: from (2250, -3150) to (5250, -4350).
  EXPECT_EQ(p.last.First(), (RoutePoint{2250, -3150}));
  EXPECT_EQ(p.last.Last(), (RoutePoint{5250, -4350}));
  // From picture below the first object, mirrored upside down: its origin
  // row 210 included, up to row 201.
  EXPECT_EQ(p.CountDark(145, 201, 155, 211), 100);
  EXPECT_EQ(p.CountDark(345, 290, 355, 300), 100);  // to picture, above the second
  // The segment's middle, pixel (250, 250), is on the line.
  EXPECT_GT(p.CountDark(249, 249, 252, 252), 0);
}

TEST(DrawConnection, NoneOpensNoFileAndAMissingFileIsReported) {
  Page p;
  Handle a = p.AddObject(kUpperLeft), b = p.AddObject(kLowerRight);
  Handle c = p.Connect(a, b, [](ConnectionRecord& r) {
    r.fromConnector = Connector("None", "nosuch.bmp", 0);
    r.toConnector = Connector("None", "nosuch.bmp", 0);
  });
  p.Draw(c);
  EXPECT_TRUE(p.t.boxes->shown.empty());
  const Rect16 routeOnly = p.Record(c).workBox;

  p.Record(c).toConnector = Connector("Lost", "nosuch.bmp", 10);
  p.Draw(c);
  ASSERT_EQ(p.t.boxes->shown.size(), 1u);
  EXPECT_EQ(p.t.boxes->shown[0].text, LoadString(5020).substr(0, p.t.boxes->shown[0].text.size()));
  // The line is still drawn, with the gap left for the picture.
  EXPECT_TRUE(p.lastDrawn);
  EXPECT_NE(p.Record(c).workBox, routeOnly);
}

TEST(DrawConnection, AFailedPictureTransferIsRetriedAndReported) {
  Page p;
  Handle a = p.AddObject(kUpperLeft), b = p.AddObject(kLowerRight);
  Handle c = p.Connect(a, b, [](ConnectionRecord& r) { r.toConnector = Connector("Box", "black.bmp", 10); });
  Dc info(96, 96);  // draws nothing: every transfer fails
  SetMapping(p.ed, info);
  p.Draw(c, &info);
  ASSERT_EQ(p.t.boxes->shown.size(), 1u);
  EXPECT_EQ(p.t.boxes->shown[0].text, "Unable to draw object");
}

TEST(DrawConnection, PrintingRoutesAtFullSizeWhateverTheView) {
  Page p;
  Handle a = p.AddObject(kUpperLeft), b = p.AddObject({6000, -6000, 7500, -7500});
  Handle c = p.Connect(a, b, [](ConnectionRecord& r) {
    r.rounding = 20;
    r.routing = kRoutingCustom;
    r.fromEdge = kEdgeRight;
    r.toEdge = kEdgeRight;
    r.extend = 40;
    r.toConnector = Connector("Box", "black.bmp", 10);
  });
  p.ed.view.nViewMode = 1;
  p.ed.view.bPrinting = 1;
  QImage paper(2550, 3300, QImage::Format_RGB32);  // 8.5 x 11 inches at 300 dpi
  paper.fill(Qt::white);
  Dc printer(&paper, 300, 300);
  printer.SetPrinterTarget(true);
  SetMapping(p.ed, printer);
  p.Draw(c, &printer);
  p.ed.view.bPrinting = 0;
  EXPECT_EQ(p.ed.view.nViewMode, 1);
  ASSERT_EQ(p.last.kind, RouteKind::RR);
  // Sizes come from screen pixels at 100 %: 150 twips of picture, E = 300.
  EXPECT_EQ(p.last.p[1].x, 7500 + 150 + 300);
  EXPECT_EQ(p.last.corners[0].radius, 1440);
  // Drawn on the paper: the first leg at y = -2250 is row 468.75, rounded
  // to 469, at 300 dpi.
  EXPECT_EQ(paper.pixel(1000, 469) & 0xFFFFFF, 0u);
}

// Files may hold any value: every connection still routes or is skipped.
TEST(DrawConnection, BadValuesNeitherCrashNorWrap) {
  Page p;
  const Rect16 rects[] = {{0, 0, 0, 0}, {-32768, 32767, 32767, -32768}, {1500, -1500, 3000, -3000},
                          {32767, -32768, -32768, 32767}};
  const i16 values[] = {-32768, -1, 0, 5, 11, 32767};
  for (const Rect16& ra : rects) {
    for (i16 v : values) {
      Handle a = p.AddObject(ra), b = p.AddObject(rects[(v & 3)]);
      Handle self = p.AddObject({100, -100, 100, -100});
      for (i16 routing : {i16(kRoutingAutomatic), i16(kRoutingCustom)}) {
        auto setup = [&](ConnectionRecord& r) {
          r.routing = routing;
          r.fromEdge = v;
          r.toEdge = i16(v ^ 1);
          r.fromPoint = v;
          r.toPoint = i16(-v - 1);
          r.extend = v;
          r.rounding = v;
          r.direct = i16(v & 1);
          r.thickness = v;
          r.lineStyle = v;
          r.color = v;
          r.fromConnector = Connector("Box", "black.bmp", v);
          r.toConnector = Connector("Arrow", "arrow.bmp", v);
          r.workBox = Rect16{32767, -32768, -32768, 32767};
        };
        for (Handle c : {p.Connect(a, b, setup), p.Connect(self, self, setup)}) {
          p.Draw(c);
          const Rect16 w = p.Record(c).workBox;
          EXPECT_LE(w.left, w.right);
          EXPECT_GE(w.top, w.bottom);
        }
      }
    }
  }
}

}  // namespace
}  // namespace orv
