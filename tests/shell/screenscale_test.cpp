// The canvas on a scaled screen: at ratio 2 its surface holds 2 x 2 pixels
// per canvas pixel drawn at that resolution, the pixels of the page drawn
// at 192 dpi over the same area, whatever was scrolled, moved or undone;
// its feedback is drawn at that resolution too.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <string>

#include "canvas/canvasproc.h"
#include "canvas/undo.h"
#include "editor/pagebitmap.h"
#include "output/export.h"
#include "platform/pagesurface.h"
#include "platform/winmsg.h"
#include "render/redraw.h"
#include "support/canvashost.h"
#include "support/diagramfixture.h"
#include "support/testing.h"

namespace orv {
namespace {

std::string BlackBoxSvg(int w, int h) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + std::to_string(w) + " " + std::to_string(h) +
         "\"><rect width=\"100%\" height=\"100%\" fill=\"white\"/><ellipse cx=\"" + std::to_string(w / 2.0) +
         "\" cy=\"" + std::to_string(h / 2.0) + "\" rx=\"" + std::to_string(w / 2.0 - 1) + "\" ry=\"" +
         std::to_string(h / 2.0 - 1) + "\" fill=\"black\"/></svg>";
}

// A diagram of every kind of element: pictures with a twin, texts, a
// connection with connector pictures and a caption, a dotted shape, the
// page text.
struct Diagram {
  Diagram() {
    const std::string dir = test::TempDir();
    t.ed.res.szProgramDir = dir + "/";
    QImage pic(24, 16, QImage::Format_RGB32);
    pic.fill(Qt::white);
    for (int x = 0; x < 24; ++x) pic.setPixel(x, 0, qRgb(0, 0, 0));
    EXPECT_TRUE(pic.save(QString::fromStdString(dir + "/oval.bmp"), "BMP"));
    QFile svg(QString::fromStdString(dir + "/oval.svg"));
    EXPECT_TRUE(svg.open(QIODevice::WriteOnly));
    svg.write(QByteArray::fromStdString(BlackBoxSvg(24, 16)));
    svg.close();
    QImage arrow(8, 8, QImage::Format_RGB32);
    arrow.fill(Qt::black);
    EXPECT_TRUE(arrow.save(QString::fromStdString(dir + "/arrow.bmp"), "BMP"));
    a = test::AddObject(t.ed, {test::PixelRect(60, 40, 48, 32), "oval.bmp", "Ask the customer"});
    b = test::AddObject(t.ed, {test::PixelRect(250, 200, 48, 32), "oval.bmp", "Ship"});
    test::AddObject(t.ed, {test::PixelRect(300, 60, 60, 20), "text.bmp", "A note"});
    ConnectorEntry e = ZeroRecord<ConnectorEntry>();
    SetFieldText(e.name, "Arrow");
    SetFieldText(e.bitmapFile, "arrow.bmp");
    e.width = e.height = 8;
    test::Connect(t.ed, a, b, [&](ConnectionRecord& c) {
      c.toConnector = e;
      SetFieldText(c.caption, "next");
      c.rounding = 20;
    });
    ShapeRecord s = t.ed.doc.DefaultDef.shape;
    s.shapeKind = kShapeEllipse;
    s.outerStyle = kOuterDot;
    s.rect = test::PixelRect(30, 150, 150, 90);
    t.ed.doc.store.AppendNew(s);
    SetFieldText(t.ed.doc.PageDef.text, "Page text");
    EXPECT_TRUE(CreatePageBitmap(t.ed));
    RedrawWholePage(t.ed);
  }
  test::TestEditor t;
  Handle a = 0, b = 0;
};

// The area of the page at 192 dpi that a canvas of w x h pixels scrolled by
// (sx, sy) shows.
QImage ExportedArea(Editor& ed, int sx, int sy, int w, int h) {
  return PageImageAt(ed, 192).copy(2 * sx, 2 * sy, 2 * w, 2 * h);
}

TEST(ScaledCanvas, AtRatioTwoItShowsThePageAt192Dpi) {
  Diagram d;
  test::CanvasHost host(d.t.ed, 400, 300, 2.0);
  host.InvalidateCanvas(nullptr, false);
  host.Paint();
  const QImage& shown = host.surface_image();
  ASSERT_EQ(shown.size(), QSize(800, 600));
  EXPECT_TRUE(shown.convertToFormat(QImage::Format_RGB32) == ExportedArea(d.t.ed, 0, 0, 400, 300));
  // Not the page bitmap enlarged.
  EXPECT_FALSE(shown == d.t.ed.page->image().copy(0, 0, 400, 300).scaled(800, 600));

  // Scrolled by the bars (the pixels in view moved, the rest drawn).
  for (const auto& [bar, request] : {std::pair{SB_VERT, SB_LINEDOWN}, std::pair{SB_HORZ, SB_LINEDOWN},
                                     std::pair{SB_VERT, SB_PAGEDOWN}, std::pair{SB_VERT, SB_LINEUP}}) {
    d.t.ed.view.cxClient = 400;
    d.t.ed.view.cyClient = 300;
    ASSERT_TRUE(Scroll(d.t.ed, bar, request));
    host.Paint();
    EXPECT_TRUE(host.surface_image() ==
                ExportedArea(d.t.ed, d.t.ed.view.nScrollX, d.t.ed.view.nScrollY, 400, 300))
        << bar << " " << request << " at " << d.t.ed.view.nScrollX << ", " << d.t.ed.view.nScrollY;
  }
}

TEST(ScaledCanvas, AMoveAndItsUndoShowAsTheWholePageDrawnAfresh) {
  Diagram d;
  test::CanvasHost host(d.t.ed, 400, 300, 2.0);
  host.InvalidateCanvas(nullptr, false);
  host.Paint();
  // The second object dragged by its centre with the mouse (canvas pixels).
  auto send = [&](int message, int x, int y, unsigned keys) {
    CanvasProc(d.t.ed, WindowMessage{message, keys, x, y});
    host.Paint();
  };
  send(WM_LBUTTONDOWN, 274, 216, MK_LBUTTON);
  send(WM_MOUSEMOVE, 290, 230, MK_LBUTTON);
  // The outline is drawn at the screen's pixels: its inverted frame is one
  // of them thin, not two.
  send(WM_MOUSEMOVE, 330, 250, MK_LBUTTON);
  send(WM_LBUTTONUP, 330, 250, 0);
  EXPECT_EQ(d.t.ed.doc.store.Object(d.b)->pictureRect, test::PixelRect(306, 234, 48, 32));
  EXPECT_TRUE(host.surface_image() == ExportedArea(d.t.ed, 0, 0, 400, 300)) << "after the move";
  ASSERT_TRUE(UndoChange(d.t.ed));
  host.Paint();
  EXPECT_TRUE(host.surface_image() == ExportedArea(d.t.ed, 0, 0, 400, 300)) << "after Undo";
}

// Feedback on a surface of ratio 2 is drawn at the screen's pixels: the
// dotted frame of a rubber band is one of them thin, not two, at the place
// its canvas pixels say, and the inverted outline of a dragged object has
// its edge there too.
TEST(ScaledCanvas, FeedbackIsDrawnAtTheScreensPixels) {
  Diagram d;
  test::CanvasHost host(d.t.ed, 400, 300, 2.0);
  host.InvalidateCanvas(nullptr, false);
  host.Paint();
  auto dark = [&](int x, int y) { return qGray(host.surface_image().pixel(x, y)) < 128; };
  // The object's outline, 48 x 32 canvas pixels centred on the pointer,
  // from canvas x 176 (screen column 352) on.
  CanvasProc(d.t.ed, WindowMessage{WM_LBUTTONDOWN, MK_LBUTTON, 274, 216});
  CanvasProc(d.t.ed, WindowMessage{WM_MOUSEMOVE, MK_LBUTTON, 240, 150});
  CanvasProc(d.t.ed, WindowMessage{WM_MOUSEMOVE, MK_LBUTTON, 200, 270});
  // Its frame (inverted twice, with the inside) is screen column 352
  // alone, the inverted inside starts at 353: not 2 x 2 copies.
  EXPECT_FALSE(dark(351, 2 * 270));
  EXPECT_FALSE(dark(352, 2 * 270));
  EXPECT_TRUE(dark(353, 2 * 270));
  EXPECT_TRUE(dark(400, 2 * 270));
  CanvasProc(d.t.ed, WindowMessage{WM_LBUTTONUP, 0, 200, 270});
  CanvasProc(d.t.ed, WindowMessage{WM_LBUTTONDOWN, MK_LBUTTON, 20, 260});
  CanvasProc(d.t.ed, WindowMessage{WM_MOUSEMOVE, MK_LBUTTON, 60, 275});
  CanvasProc(d.t.ed, WindowMessage{WM_MOUSEMOVE, MK_LBUTTON, 120, 290});
  // The band's left edge at canvas x 20: screen column 40 dotted, 39 and
  // 41 untouched.
  int inked = 0, beside = 0;
  for (int y = 2 * 262; y < 2 * 288; ++y) {
    inked += dark(40, y);
    beside += dark(39, y) + dark(41, y);
  }
  EXPECT_GT(inked, 10);
  EXPECT_EQ(beside, 0);
  CanvasProc(d.t.ed, WindowMessage{WM_LBUTTONUP, 0, 120, 290});
}

}  // namespace
}  // namespace orv
