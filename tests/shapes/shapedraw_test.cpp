// Shape frames on the pixels of the page bitmap.
#include <gtest/gtest.h>

#include <QImage>
#include <string>

#include "editor/pagebitmap.h"
#include "platform/dc.h"
#include "platform/pagesurface.h"
#include "render/redraw.h"
#include "shapes/shapedraw.h"
#include "support/testing.h"

namespace orv {
namespace {

ShapeRecord Shape(i16 kind, Rect16 rect) {
  ShapeRecord s = ZeroRecord<ShapeRecord>();
  s.shapeKind = kind;
  s.innerStyle = kInnerSolid;
  s.innerWidth = kInnerThin;
  s.outerStyle = kOuterSolid;
  s.outerWidth = kOuterThin;
  s.frameLines = kFrameSingle;
  s.corners = kCornersSquare;
  s.rect = rect;
  return s;
}

struct Page {
  Page() {
    EXPECT_TRUE(CreatePageBitmap(t.ed));
  }
  void Add(const ShapeRecord& s) { t.ed.doc.store.AppendNew(s); }
  void Redraw() { RedrawDiagram(t.ed, t.ed.page->dc(), 1); }
  bool Black(int x, int y) { return (t.ed.page->image().pixel(x, y) & 0xFFFFFF) == 0; }
  // The black runs along a row from x0 to x1: their starts and lengths.
  std::string Row(int y, int x0, int x1) {
    std::string s;
    for (int x = x0; x < x1; ++x) s += Black(x, y) ? '#' : '.';
    return s;
  }
  test::TestEditor t;
};

TEST(DrawShape, RectangleFrameAt100And50Percent) {
  for (int view : {0, 1}) {
    Page p;
    p.t.ed.view.nViewMode = static_cast<i16>(view);
    p.Add(Shape(kShapeRectangle, Rect16{1440, -1440, 2880, -2880}));
    p.Redraw();
    int a = view ? 48 : 96, z = view ? 95 : 191;  // first and last pixel of the frame
    EXPECT_TRUE(p.Black(a, a));
    EXPECT_TRUE(p.Black(z, a));
    EXPECT_TRUE(p.Black(z, z));
    EXPECT_TRUE(p.Black(a, z));
    EXPECT_TRUE(p.Black((a + z) / 2, a));
    EXPECT_FALSE(p.Black(z + 1, a));
    EXPECT_FALSE(p.Black(a - 1, a));
    EXPECT_FALSE(p.Black(a, z + 1));
    EXPECT_FALSE(p.Black(a + 1, a + 1));  // hollow
  }
}

TEST(DrawShape, DoubleLinesThickOuterMediumInner) {
  Page p;
  ShapeRecord s = Shape(kShapeRectangle, Rect16{1440, -1440, 4320, -4320});
  s.frameLines = kFrameDouble;
  s.outerWidth = kOuterThick;   // 60 twips = 4 pixels
  s.innerWidth = kInnerMedium;  // 30 twips = 2 pixels
  p.Add(s);
  p.Redraw();
  // Along the middle row: the outer frame around x 96 and the inner frame
  // 120 twips (8 pixels) further in.
  std::string row = p.Row(192, 90, 112);
  EXPECT_EQ(row, "....####.....##.......") << row;  // centred on x 96 and 104
}

TEST(DrawShape, InnerFrameOnlyForRectangles) {
  Page p;
  ShapeRecord s = Shape(kShapeEllipse, Rect16{1440, -1440, 4320, -4320});
  s.frameLines = kFrameDouble;
  p.Add(s);
  p.Redraw();
  std::string row = p.Row(192, 90, 130);
  EXPECT_EQ(std::count(row.begin(), row.end(), '#'), 1) << row;
}

TEST(DrawShape, ShadowAndRoundCorners) {
  Page p;
  ShapeRecord s = Shape(kShapeRectangle, Rect16{1440, -1440, 4320, -4320});
  s.corners = kCornersShadow;
  p.Add(s);
  ShapeRecord r = Shape(kShapeRectangle, Rect16{5760, -1440, 8640, -4320});
  r.corners = kCornersRound;
  p.Add(r);
  p.Redraw();
  // The frame is 100 twips smaller; a black bar fills the last 100 twips
  // (about 7 pixels) along the right and the bottom.
  EXPECT_TRUE(p.Black(96, 96));
  EXPECT_TRUE(p.Black(281, 96 + 8));  // right bar, below its top
  EXPECT_TRUE(p.Black(285, 200));
  EXPECT_TRUE(p.Black(200, 285));
  EXPECT_FALSE(p.Black(276, 100));  // inside the frame
  EXPECT_FALSE(p.Black(285, 97));   // the bar starts 100 twips lower
  // Round corners leave the corner pixel white but draw the sides.
  EXPECT_FALSE(p.Black(384, 96));
  EXPECT_TRUE(p.Black(430, 96));
  EXPECT_TRUE(p.Black(384, 190));
}

TEST(DrawShape, PolygonKindsTouchTheirVertices) {
  struct Case {
    i16 kind;
    int x, y;  // a vertex in pixels
  } cases[] = {
      {kShapeDiamond, 144, 96},        {kShapeDiamond, 96, 144},  {kShapeHexagon, 96, 144},
      {kShapeHexagon, 120, 96},        {kShapeOctagon, 96, 120},  {kShapeTriangleUp, 144, 96},
      {kShapeTriangleDown, 144, 192},  {kShapeTriangleLeft, 96, 144},
      {kShapeTriangleRight, 192, 144},
  };
  for (const Case& c : cases) {
    Page p;
    p.Add(Shape(c.kind, Rect16{1440, -1440, 2880, -2880}));
    p.Redraw();
    EXPECT_TRUE(p.Black(c.x, c.y)) << c.kind;
    EXPECT_FALSE(p.Black(100, 100)) << c.kind;  // no corner, no fill
  }
  Page none;
  none.Add(Shape(1234, Rect16{1440, -1440, 2880, -2880}));
  none.Redraw();
  EXPECT_FALSE(none.Black(96, 96));
}

TEST(DrawShape, DottedOuterLine) {
  Page p;
  ShapeRecord s = Shape(kShapeRectangle, Rect16{1440, -1440, 4320, -4320});
  s.outerStyle = kOuterDot;
  p.Add(s);
  p.Redraw();
  std::string top = p.Row(96, 96, 288);
  EXPECT_NE(top.find("#."), std::string::npos) << top;
}

}  // namespace
}  // namespace orv
