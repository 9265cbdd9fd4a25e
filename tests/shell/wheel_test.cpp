// The wheel over the real canvas: it scrolls down the page, with Shift
// across it, a touchpad by its pixels, and with Ctrl it zooms about the
// point under the mouse.
#include <QApplication>
#include <QScrollBar>
#include <QWheelEvent>

#include "canvas/canvasdc.h"
#include "canvas/zoom.h"
#include "editor/pagebitmap.h"
#include "shell/canvaswindow.h"
#include "shellfixture.h"

namespace orv::test {
namespace {

class WheelTest : public ShellTest {
 protected:
  void Wheel(QPoint at, QPoint angle, Qt::KeyboardModifiers mods = Qt::NoModifier, QPoint pixels = {}) {
    CanvasWindow* canvas = w->Canvas();
    ASSERT_NE(canvas, nullptr);
    QWheelEvent e(QPointF(at), QPointF(canvas->mapToGlobal(at)), pixels, angle, Qt::NoButton, mods,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(canvas, &e);
  }
};

TEST_F(WheelTest, TheWheelScrollsAndCtrlWheelZoomsAboutTheMouse) {
  ASSERT_GT(ScrollRangeMax(ed(), SB_VERT), 60);
  const QPoint at(200, 150);
  // A notch down: three lines of a tenth of an inch; up: back.
  Wheel(at, QPoint(0, -120));
  EXPECT_EQ(ed().view.nScrollY, 27);
  EXPECT_EQ(w->Canvas()->VerticalBar()->value(), 27);
  Wheel(at, QPoint(0, 120));
  EXPECT_EQ(ed().view.nScrollY, 0);
  // A touchpad: its pixels; a notch's part waits for the rest.
  Wheel(at, QPoint(0, -40), Qt::NoModifier, QPoint(0, -10));
  EXPECT_EQ(ed().view.nScrollY, 10);
  Wheel(at, QPoint(0, -60));
  EXPECT_EQ(ed().view.nScrollY, 10);
  Wheel(at, QPoint(0, -60));
  EXPECT_EQ(ed().view.nScrollY, 37);

  // Ctrl: one zoom step a notch, the page point under the mouse staying.
  const Point before = DeviceToPage(ed(), Point{at.x(), at.y()});
  Wheel(at, QPoint(0, 120), Qt::ControlModifier);
  EXPECT_EQ(ViewZoom(ed().view), 150);
  const Point after = DeviceToPage(ed(), Point{at.x(), at.y()});
  EXPECT_LE(std::abs(after.x - before.x), 10);
  EXPECT_LE(std::abs(after.y - before.y), 10);
  EXPECT_EQ(ed().view.nScrollX, 100);  // 200 x 1.5 - 200
  // Shift: across the page, now wider than the canvas.
  ASSERT_GT(ScrollRangeMax(ed(), SB_HORZ), 0);
  const int x0 = ed().view.nScrollX;
  Wheel(at, QPoint(0, -120), Qt::ShiftModifier);
  EXPECT_EQ(ed().view.nScrollX, x0 + 3 * ZoomedPixels(ed(), 9));
  EXPECT_EQ(w->Canvas()->HorizontalBar()->value(), ed().view.nScrollX);
  // Two notches back: 100 %, then 75 %.
  Wheel(at, QPoint(0, -120), Qt::ControlModifier);
  EXPECT_EQ(ViewZoom(ed().view), 100);
  EXPECT_EQ(ed().view.nViewMode, 0);
  Wheel(at, QPoint(0, -120), Qt::ControlModifier);
  EXPECT_EQ(ViewZoom(ed().view), 75);
  // The View Mode's 100 % puts everything back: no scrolling.
  ed().view.nScrollY = 20;
  SetViewMode(ed(), 0);
  EXPECT_EQ(ViewZoom(ed().view), 100);
  EXPECT_EQ(ed().view.nScrollX, 0);
  EXPECT_EQ(ed().view.nScrollY, 0);
}

}  // namespace
}  // namespace orv::test
