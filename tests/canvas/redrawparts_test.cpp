// A move whose connections run across the page is redrawn by parts: only
// where the object and its connections were and go is erased and drawn
// again, each part as a whole redraw draws it there. The page afterwards
// is the page a whole redraw gives.
#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <utility>

#include "canvas/canvasdc.h"
#include "canvas/editcmds.h"
#include "canvas/undo.h"
#include "canvas/zoom.h"
#include "canvasfixture.h"
#include "diagram/rects.h"
#include "render/redraw.h"
#include "editor/pagebitmap.h"

namespace orv::test {
namespace {

class RedrawPartsTest : public CanvasTest {
 protected:
  RedrawPartsTest() {
    QImage arrow(10, 10, QImage::Format_RGB32);
    arrow.fill(Qt::white);
    for (int r = 0; r < 10; ++r)
      for (int c = r / 2; c <= 9 - r / 2; ++c) arrow.setPixel(c, r, qRgb(0, 0, 0));
    arrow.save(QString::fromStdString(ed.res.szProgramDir + "arrow.bmp"), "BMP");
    QImage grey(20, 14, QImage::Format_RGB32);
    grey.fill(qRgb(128, 128, 128));
    grey.save(QString::fromStdString(ed.res.szProgramDir + "grey.bmp"), "BMP");
  }

  // Objects with texts on a grid, shapes under them, and connections
  // between far objects (long, crossing, some rounded, dotted, thick, with
  // arrows and opaque captions); the last object is joined to every corner.
  Handle Build() {
    std::vector<Handle> objects;
    for (int row = 0; row < 6; ++row)
      for (int col = 0; col < 7; ++col) {
        const Handle h = AddObject(20 + col * 80, 20 + row * 75, 24, 18, (row + col) % 2 ? "box.bmp" : "grey.bmp");
        ObjectRecord* o = ed.doc.store.Object(h);
        SetFieldText(o->text, "Step " + std::to_string(objects.size()));
        o->style.vAlign = kAlignBottom;
        objects.push_back(h);
      }
    AddShape(50, 40, 300, 200);
    AddShape(200, 150, 560, 420, kShapeEllipse);
    unsigned seed = 7;
    auto next = [&seed](unsigned n) {
      seed = seed * 1103515245u + 12345u;
      return (seed >> 16) % n;
    };
    auto connect = [&](Handle from, Handle to, int k) {
      ConnectionRecord c = ed.doc.DefaultDef.connection;
      c.fromObject = from;
      c.toObject = to;
      c.fromNumber = static_cast<i16>(from);
      c.toNumber = static_cast<i16>(to);
      if (k % 2) {
        c.routing = kRoutingCustom;
        c.fromEdge = static_cast<i16>(1 + k % 4);
        c.toEdge = static_cast<i16>(1 + (k / 4) % 4);
      }
      c.rounding = static_cast<i16>(k % 3 == 0);
      c.direct = static_cast<i16>(k % 7 == 3);
      c.lineStyle = static_cast<i16>(k % 5 == 1 ? 1 : 0);
      c.thickness = static_cast<i16>(k % 6 == 2 ? 1 : 0);
      c.color = static_cast<i16>(k % 4);
      if (k % 2 == 0) {
        SetFieldText(c.toConnector.name, "Arrow");
        SetFieldText(c.toConnector.bitmapFile, "arrow.bmp");
        c.toConnector.width = c.toConnector.height = 10;
      }
      if (k % 3 == 1) {
        SetFieldText(c.caption, "c" + std::to_string(k));
        c.style = ed.doc.DefaultDef.style;
      }
      ed.doc.store.AppendNew(c);
    };
    for (int k = 0; k < 40; ++k) {
      const Handle a = objects[next(41)], b = objects[next(41)];
      if (a != b) connect(a, b, k);
    }
    const Handle moved = objects.back();
    for (Handle corner : {objects[0], objects[6], objects[35], objects[41 - 1]})
      if (corner != moved) connect(moved, corner, 2);
    connect(moved, objects[3], 5);
    Redraw();
    return moved;
  }

  // The page as a whole redraw draws it now.
  QImage Whole() {
    RedrawWholePage(ed);
    return PageImage();
  }
};

TEST_F(RedrawPartsTest, AMoveUndoAndRedoLeaveThePageAsAWholeRedrawDrawsIt) {
  for (int view : {0, 1}) {
    SCOPED_TRACE(view);
    FreeAllConnections(ed);
    FreeAllObjects(ed);
    FreeAllShapes(ed);
    SetViewMode(ed, view);
    const int k = view + 1;
    const Handle moved = Build();
    ed.doc.DefaultDef.bAllowOverlap = 1;
    const Rect16 r = Object(moved).pictureRect;
    const int x = (r.left + r.right) / 2 / 15 / k, y = -(r.top + r.bottom) / 2 / 15 / k;
    Drag(x, y, 250 / k, 260 / k);
    ASSERT_NE(Object(moved).pictureRect, r);
    EXPECT_EQ(FieldText(Object(moved).text), "Step 41");
    const QImage afterMove = PageImage();
    EXPECT_TRUE(afterMove == Whole());

    ASSERT_TRUE(UndoChange(ed));
    EXPECT_EQ(Object(moved).pictureRect, r);
    const QImage afterUndo = PageImage();
    EXPECT_TRUE(afterUndo == Whole());
    ASSERT_TRUE(RedoChange(ed));
    const QImage afterRedo = PageImage();
    EXPECT_TRUE(afterRedo == Whole());
    EXPECT_TRUE(afterRedo == afterMove);
  }
}

// Right after a move, its undo and redo put back the pixels the page
// showed (nothing is drawn again), step after step; once the page shows
// anything else they draw.
TEST_F(RedrawPartsTest, UndoAndRedoRightAfterMovesPutBackWhatThePageShowed) {
  const Handle moved = Build();
  ed.doc.DefaultDef.bAllowOverlap = 1;
  const QImage start = PageImage();
  auto centre = [&](Handle h) {
    const Rect16 r = Object(h).pictureRect;
    return std::pair<int, int>{(r.left + r.right) / 2 / 15, -(r.top + r.bottom) / 2 / 15};
  };
  auto [x1, y1] = centre(moved);
  Drag(x1, y1, 250, 260);
  const QImage afterFirst = PageImage();
  ASSERT_FALSE(afterFirst == start);
  auto [x2, y2] = centre(moved - 20);
  Drag(x2, y2, x2 + 60, y2 + 90);
  const QImage afterSecond = PageImage();
  ASSERT_FALSE(afterSecond == afterFirst);

  const std::size_t restores = KeptPixelRestores(ed);
  ASSERT_TRUE(UndoChange(ed));
  EXPECT_TRUE(PageImage() == afterFirst);
  ASSERT_TRUE(UndoChange(ed));
  EXPECT_TRUE(PageImage() == start);
  ASSERT_TRUE(RedoChange(ed));
  EXPECT_TRUE(PageImage() == afterFirst);
  ASSERT_TRUE(RedoChange(ed));
  EXPECT_TRUE(PageImage() == afterSecond);
  EXPECT_EQ(KeptPixelRestores(ed), restores + 4);
  EXPECT_TRUE(afterSecond == Whole());

  // The whole redraw drew the page anew: the next undo draws, and its page
  // is still the one a whole redraw gives.
  ASSERT_TRUE(UndoChange(ed));
  EXPECT_EQ(KeptPixelRestores(ed), restores + 4);
  const QImage drawn = PageImage();
  EXPECT_TRUE(drawn == afterFirst);
  EXPECT_TRUE(drawn == Whole());

  // A picture changed on disk and drawn: the kept pixels show the old one
  // and do not go back.
  ASSERT_TRUE(RedoChange(ed));
  QImage green(20, 14, QImage::Format_RGB32);
  green.fill(qRgb(0, 160, 0));
  green.save(QString::fromStdString(ed.res.szProgramDir + "grey.bmp"), "BMP");
  RedrawWholePage(ed);
  const std::size_t before = KeptPixelRestores(ed);
  ASSERT_TRUE(UndoChange(ed));
  EXPECT_EQ(KeptPixelRestores(ed), before);
  EXPECT_TRUE(PageImage() == Whole());
}

// Undo and Redo of a Clear bring back and take away objects with their
// long connections.
TEST_F(RedrawPartsTest, UndoAndRedoOfAClearLeaveThePageAsAWholeRedrawDrawsIt) {
  // An object with long connections that cover little of the page.
  const Handle cleared = Build() - 30;
  const Rect16 r = Object(cleared).pictureRect;
  // A band around it.
  ed.sel.rcSelection = DeviceRectOf(ed, InflateRect16(r, 300, 300));
  ed.sel.bGroupSelected = 1;
  ed.sel.bBandShown = 1;
  ed.doc.history.Begin(ed, PageWriteStamp(ed));  // as the menu command runs it
  EditClear(ed);
  ed.doc.history.End(ed);
  ASSERT_EQ(ed.doc.store.Object(cleared), nullptr);
  // The Clear's own redraw draws what meets its area whole, over what lies
  // around it; the undo starts from the page as a whole redraw draws it.
  Whole();

  ASSERT_TRUE(UndoChange(ed));
  ASSERT_NE(ed.doc.store.Object(cleared), nullptr);
  const QImage afterUndo = PageImage();
  EXPECT_TRUE(afterUndo == Whole());
  ASSERT_TRUE(RedoChange(ed));
  ASSERT_EQ(ed.doc.store.Object(cleared), nullptr);
  const QImage afterRedo = PageImage();
  EXPECT_TRUE(afterRedo == Whole());
}

}  // namespace
}  // namespace orv::test
