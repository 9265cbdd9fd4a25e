// A canvas on a small page with pictures of its own: the real canvas
// procedure driven by window messages, the real dialogs answered by
// scripts, and the screen surface and page bitmap to look at.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <vector>

#include "canvas/canvasproc.h"
#include "editor/editor.h"
#include "editor/pagebitmap.h"
#include "platform/dialog.h"
#include "platform/pagesurface.h"
#include "platform/winmsg.h"
#include "render/redraw.h"
#include "support/canvashost.h"
#include "support/diagramfixture.h"
#include "support/testing.h"

namespace orv::test {

class CanvasTest : public ::testing::Test {
 protected:
  CanvasTest() : host(t.ed, 600, 500) {
    ed.res.szProgramDir = TempDir() + "/";
    QImage box(32, 32, QImage::Format_RGB32);
    box.fill(Qt::black);
    box.save(QString::fromStdString(ed.res.szProgramDir + "box.bmp"), "BMP");
    EXPECT_TRUE(CreatePageBitmap(ed));
    RedrawWholePage(ed);
    host.Paint();
  }

  // An object of `w` x `h` pixels at 100 % whose top-left corner is the
  // canvas pixel (x, y) at 100 % with no scrolling.
  Handle AddObject(int x, int y, int w = 32, int h = 32, const char* picture = "box.bmp") {
    return test::AddObject(ed, {PixelRect(x, y, w, h), picture});
  }
  Handle AddShape(int l, int t, int r, int b, i16 kind = kShapeRectangle) {
    return test::AddShape(ed, PixelRect(l, t, r - l, b - t), kind);
  }
  void Redraw() {
    RedrawWholePage(ed);
    host.Paint();
  }

  void Send(int message, int x, int y, unsigned keys = 0) {
    CanvasProc(ed, WindowMessage{message, keys, x, y});
    host.Paint();
  }
  void Press(int x, int y, unsigned keys = 0) { Send(WM_LBUTTONDOWN, x, y, keys | MK_LBUTTON); }
  void MoveTo(int x, int y, unsigned keys = MK_LBUTTON) { Send(WM_MOUSEMOVE, x, y, keys); }
  void Release(int x, int y, unsigned keys = 0) { Send(WM_LBUTTONUP, x, y, keys); }
  void Click(int x, int y) {
    Press(x, y);
    Release(x, y);
  }
  void DoubleClick(int x, int y) {
    Click(x, y);
    Send(WM_LBUTTONDBLCLK, x, y, MK_LBUTTON);
    Release(x, y);
  }
  void Drag(int x0, int y0, int x1, int y1, int steps = 4, unsigned keys = 0) {
    Press(x0, y0, keys);
    for (int i = 1; i <= steps; ++i)
      MoveTo(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps, MK_LBUTTON | keys);
    Release(x1, y1, keys);
  }
  void RightDrag(int x0, int y0, int x1, int y1, unsigned keys = 0) {
    Send(WM_RBUTTONDOWN, x0, y0, MK_RBUTTON | keys);
    MoveTo((x0 + x1) / 2, (y0 + y1) / 2, MK_RBUTTON | keys);
    MoveTo(x1, y1, MK_RBUTTON | keys);
    Send(WM_RBUTTONUP, x1, y1, keys);
  }

  QRgb Screen(int x, int y) const { return host.Pixel(x, y); }
  QRgb Page(int x, int y) const { return ed.page->image().pixel(x, y) & 0xFFFFFF; }
  QImage PageImage() const { return ed.page->image().copy(); }
  const ObjectRecord& Object(Handle hd) { return *ed.doc.store.Object(hd); }
  std::vector<std::string> Boxes() const {
    std::vector<std::string> out;
    for (const BoxRequest& b : t.boxes->shown) out.push_back(b.caption + ": " + b.text);
    return out;
  }

  TestEditor t;
  Editor& ed = t.ed;
  CanvasHost host;
};

constexpr QRgb kWhite = 0xFFFFFF;
constexpr QRgb kBlack = 0x000000;
constexpr QRgb kLightGray = 0xC0C0C0;

}  // namespace orv::test
