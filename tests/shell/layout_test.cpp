// Where the canvas, rulers and status bar go for a page, zoom, scroll
// position and window size.
#include <gtest/gtest.h>

#include "shell/layout.h"

namespace orv {
namespace {

// One row of the table below. The canvas box counts its scroll bars; cxClient and cyClient are
// what is left inside them, as in 784 - 16 = 768.
struct LayoutCase {
  const char* what;
  LayoutInput in;
  Box canvas;
  int cxClient, cyClient;
};

// Page and scroll bar sizes are the same for every case, so a row names just what it varies.
LayoutInput In(int cw, int ch, int view, bool rulers, bool started, int sx = 0, int sy = 0) {
  LayoutInput in;
  in.clientW = cw;
  in.clientH = ch;
  in.pageW = 768;  // Tall Letter at 96 pixels per inch
  in.pageH = 960;
  in.viewMode = view;
  in.scrollX = sx;
  in.scrollY = sy;
  in.rulers = rulers;
  in.startupFinished = started;
  in.hScrollHeight = 16;
  in.vScrollWidth = 16;
  return in;
}

TEST(Layout, PlacesTheCanvasForPageZoomAndWindow) {
  // Heights: 700 - 25 = 675, less 22 once the status bar exists (653), less 25 more with rulers
  // (628). Scrolled 200 to the right, 768 - 200 = 568 of the page is left, so the canvas shrinks
  // to 568 + 16 = 584.
  const LayoutCase cases[] = {
      {"before the status bar exists", In(900, 700, 0, false, false), {0, 25, 784, 675}, 768, 675},
      {"room for the status bar", In(900, 700, 0, false, true), {0, 25, 784, 653}, 768, 653},
      {"with rulers", In(900, 700, 0, true, true), {25, 50, 784, 628}, 768, 628},
      {"50 % fits without scroll bars", In(900, 700, 1, false, true), {0, 25, 384, 480}, 384, 480},
      {"window narrower than the page", In(600, 400, 0, false, true), {0, 25, 600, 353}, 584, 337},
      {"scrolled to the right", In(900, 700, 0, false, true, 200, 0), {0, 25, 584, 653}, 568, 653},
  };
  for (const LayoutCase& c : cases) {
    LayoutResult r = ComputeLayout(c.in);
    EXPECT_EQ(r.canvas, c.canvas) << c.what << ": " << r.canvas.x << "," << r.canvas.y << " " << r.canvas.w << "x"
                                  << r.canvas.h;
    EXPECT_EQ(r.cxClient, c.cxClient) << c.what;
    EXPECT_EQ(r.cyClient, c.cyClient) << c.what;
  }
}

// The pieces must meet without a gap: the canvas starts at 50 and is 628 high, so the status bar
// starts at 678.
TEST(Layout, RulersBorderTheCanvasAndTheStatusBarTakesTheBottom) {
  LayoutResult r = ComputeLayout(In(900, 700, 0, true, true));
  EXPECT_EQ(r.hRuler, (Box{25, 25, 784, 25}));
  EXPECT_EQ(r.vRuler, (Box{0, 50, 25, 628}));
  EXPECT_EQ(r.statusBar, (Box{0, 678, 900, 22}));
}

TEST(Layout, TheCanvasNeverExceedsThePagePlusItsScrollBars) {
  for (int view : {0, 1}) {
    for (int w : {300, 800, 1600}) {
      for (int h : {300, 1000, 1600}) {
        LayoutResult r = ComputeLayout(In(w, h, view, false, true));
        EXPECT_LE(r.canvas.h, 960 / (view + 1) + 16) << w << "x" << h << " view " << view;
        // A canvas as wide as the window is bounded by the window, not by the page.
        if (r.canvas.w < w) {
          EXPECT_LE(r.canvas.w, 768 / (view + 1) + 16) << w << "x" << h << " view " << view;
        }
      }
    }
  }
}

}  // namespace
}  // namespace orv
