// The page bitmap, the mapping at 100 % and 50 %, the canvas paint and
// scrolling.
#include <gtest/gtest.h>

#include <QImage>

#include "editor/pagebitmap.h"
#include "platform/dc.h"
#include "platform/pagesurface.h"
#include "support/testing.h"

namespace orv {
namespace {

// Checks how page units become pixels and how scrolling moves the visible part. At 96 pixels per
// inch one pixel is 15 page units, so 11520 by 14400 units make 768 by 960 pixels; y runs negative
// down the page. SetMapping reads the view mode, the printing flag and the scroll position, and
// sets up both the canvas it is given and the page's own context. It must therefore run again
// after any of these change, as the tests do before reading a mapping back.
TEST(PageBitmap, TallLetterIs768By960AndWhite) {
  test::TestEditor t;
  ASSERT_TRUE(CreatePageBitmap(t.ed));
  EXPECT_EQ(t.ed.view.ptPageExtentX, 11520);
  EXPECT_EQ(t.ed.view.ptPageExtentY, -14400);
  EXPECT_EQ(t.ed.view.ptPageSizeX, 768);
  EXPECT_EQ(t.ed.view.ptPageSizeY, 960);
  const QImage& img = t.ed.page->image();
  EXPECT_EQ(img.size(), QSize(768, 960));
  EXPECT_EQ(img.pixel(0, 0), qRgb(255, 255, 255));
  EXPECT_EQ(img.pixel(767, 959), qRgb(255, 255, 255));
}

TEST(PageBitmap, HalfViewDrawsIntoTheTopLeftQuarter) {
  test::TestEditor t;
  ASSERT_TRUE(CreatePageBitmap(t.ed));
  t.ed.view.nViewMode = 1;
  Dc canvas(96, 96);
  SetMapping(t.ed, canvas);
  Dc& page = t.ed.page->dc();
  // Only canvas was passed in, yet the page context is halved too. A pixel now covers 30 units:
  // 11520 / 30 = 384 and 14400 / 30 = 480.
  EXPECT_EQ(page.GetViewportExt(), (Size{48, -48}));
  EXPECT_EQ(page.LPtoDP(Point{11520, -14400}), (Point{384, 480}));
  // Printing maps at 100 % whatever the view, without a scroll origin.
  t.ed.view.bPrinting = 1;
  t.ed.view.nScrollX = 40;
  SetMapping(t.ed, canvas);
  EXPECT_EQ(canvas.GetViewportExt(), (Size{96, -96}));
  EXPECT_EQ(canvas.GetWindowOrg(), (Point{0, 0}));
}

TEST(PageBitmap, OddPixelsPerInchHalveTowardsZero) {
  test::TestEditor t;
  t.ed.view.nViewMode = 1;
  Dc odd(97, 97);
  SetMapping(t.ed, odd);
  // 97 / 2 drops the fraction on both axes; rounding down instead would turn the negative y extent
  // into -49.
  EXPECT_EQ(odd.GetViewportExt(), (Size{48, -48}));
}

TEST(PageBitmap, ScrollOriginComesFromTheScrollPosition) {
  test::TestEditor t;
  ASSERT_TRUE(CreatePageBitmap(t.ed));
  t.ed.view.nScrollX = 30;
  t.ed.view.nScrollY = 45;
  Dc canvas(96, 96);
  SetMapping(t.ed, canvas);
  // Scroll positions are in pixels, the origin in page units: 30 * 15 = 450 and 45 * 15 = 675,
  // negated for y. At 50 % the same positions count 30 units a pixel, hence 900 and -1350.
  EXPECT_EQ(canvas.GetWindowOrg(), (Point{450, -675}));
  t.ed.view.nViewMode = 1;
  SetMapping(t.ed, canvas);
  EXPECT_EQ(canvas.GetWindowOrg(), (Point{900, -1350}));
  // The page context never carries the origin.
  EXPECT_EQ(t.ed.page->dc().GetWindowOrg(), (Point{0, 0}));
}

TEST(PageBitmap, PaintCopiesThePageAtTheScrollPosition) {
  test::TestEditor t;
  ASSERT_TRUE(CreatePageBitmap(t.ed));
  Dc& page = t.ed.page->dc();
  page.SetPixel(150, -300, Rgb(0, 0, 0));  // page pixel (10, 20)
  t.ed.view.nScrollX = 4;
  t.ed.view.nScrollY = 5;
  QImage surface(100, 100, QImage::Format_RGB32);
  surface.fill(qRgb(0, 255, 0));
  Dc screen(&surface);
  PaintCanvas(t.ed, screen, Rect16{0, 0, 20, 20});
  // Flush comes before the surface is read, so that the painting has reached the image.
  screen.Flush();
  // Page pixel (10, 20) less the scroll position (4, 5) lands on (6, 15).
  EXPECT_EQ(surface.pixel(6, 15), qRgb(0, 0, 0));
  EXPECT_EQ(surface.pixel(7, 15), qRgb(255, 255, 255));
  EXPECT_EQ(surface.pixel(21, 21), qRgb(255, 255, 255));  // grown by 2 pixels
  EXPECT_EQ(surface.pixel(23, 23), qRgb(0, 255, 0));      // not beyond
  // Without a page bitmap nothing is painted.
  t.ed.page.reset();
  surface.fill(qRgb(0, 255, 0));
  PaintCanvas(t.ed, screen, Rect16{0, 0, 20, 20});
  screen.Flush();
  EXPECT_EQ(surface.pixel(5, 5), qRgb(0, 255, 0));
}

TEST(Scrolling, RangesRequestsAndKeys) {
  test::TestEditor t;
  ASSERT_TRUE(CreatePageBitmap(t.ed));
  t.ed.view.cxClient = 500;
  t.ed.view.cyClient = 1000;  // taller than the page: no vertical bar
  // The range is what does not fit: 768 - 500 = 268. The 960-pixel height fits into 1000, which
  // gives 0 rather than a negative range.
  EXPECT_EQ(ScrollRangeMax(t.ed, SB_HORZ), 268);
  EXPECT_EQ(ScrollRangeMax(t.ed, SB_VERT), 0);
  int invalidated = 0;
  test::HostSpy host;
  // Only a null rectangle, meaning the whole canvas, is counted, so a partial repaint would leave
  // the total short.
  host.onInvalidate = [&](const Rect16* r) { invalidated += r == nullptr; };
  t.ed.SetHost(&host);

  // A line is 9 pixels and a page 96, so SB_PAGEDOWN goes from 10 to 106. Results are held within
  // 0 to 268: a line up from 5 stops at 0 and a thumb at 999 stops at 268.
  struct Case {
    int request, thumb, start, expected;
  } cases[] = {
      {SB_LINEDOWN, 0, 0, 9},    {SB_LINEUP, 0, 5, 0},        {SB_PAGEDOWN, 0, 10, 106},
      {SB_PAGEUP, 0, 106, 10},   {SB_THUMBTRACK, 200, 0, 200}, {SB_THUMBPOSITION, 999, 0, 268},
      {SB_TOP, 0, 100, 0},       {SB_BOTTOM, 0, 0, 268},
  };
  for (const Case& c : cases) {
    t.ed.view.nScrollX = static_cast<i16>(c.start);
    EXPECT_TRUE(Scroll(t.ed, SB_HORZ, c.request, c.thumb));
    EXPECT_EQ(t.ed.view.nScrollX, c.expected) << c.request;
  }
  EXPECT_EQ(invalidated, 8);
  t.ed.view.nScrollX = 50;
  EXPECT_FALSE(Scroll(t.ed, SB_HORZ, SB_ENDSCROLL));
  EXPECT_EQ(t.ed.view.nScrollX, 50);

  // At 50 % the steps halve and the page is half as large.
  t.ed.view.nViewMode = 1;
  t.ed.view.cxClient = 300;
  // Half the page is 384 pixels wide, and 384 - 300 = 84. The line step becomes 9 / 2 = 4 and the
  // page step 48.
  EXPECT_EQ(ScrollRangeMax(t.ed, SB_HORZ), 84);
  t.ed.view.nScrollX = 0;
  Scroll(t.ed, SB_HORZ, SB_LINEDOWN);
  EXPECT_EQ(t.ed.view.nScrollX, 4);
  SetScrollRanges(t.ed);
  // A position left beyond the range, as after a resize, is pulled back to its end by
  // SetScrollRanges.
  t.ed.view.nScrollX = 200;
  SetScrollRanges(t.ed);
  EXPECT_EQ(t.ed.view.nScrollX, 84);

  // Keys: only while the bar is shown; Ctrl turns the page keys sideways.
  t.ed.view.nScrollX = 0;
  // The client height is still 1000 against a page of 480, so there is no vertical bar and the
  // vertical keys report false.
  EXPECT_FALSE(ScrollByKey(t.ed, VK_DOWN, false));
  EXPECT_FALSE(ScrollByKey(t.ed, VK_NEXT, false));
  EXPECT_TRUE(ScrollByKey(t.ed, VK_NEXT, true));
  EXPECT_EQ(t.ed.view.nScrollX, 48);
  EXPECT_TRUE(ScrollByKey(t.ed, VK_LEFT, false));
  EXPECT_EQ(t.ed.view.nScrollX, 44);
  EXPECT_TRUE(ScrollByKey(t.ed, VK_END, true));
  EXPECT_EQ(t.ed.view.nScrollX, 84);
  EXPECT_TRUE(ScrollByKey(t.ed, VK_HOME, true));
  EXPECT_EQ(t.ed.view.nScrollX, 0);
  EXPECT_FALSE(ScrollByKey(t.ed, 'A', false));
}

TEST(Scrolling, AWindowLargerThanThePageShowsNoBars) {
  test::TestEditor t;
  ASSERT_TRUE(CreatePageBitmap(t.ed));
  t.ed.view.cxClient = 1000;
  t.ed.view.cyClient = 1000;
  EXPECT_EQ(ScrollRangeMax(t.ed, SB_HORZ), 0);
  EXPECT_EQ(ScrollRangeMax(t.ed, SB_VERT), 0);
  for (int key : {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN}) EXPECT_FALSE(ScrollByKey(t.ed, key, false));
}

}  // namespace
}  // namespace orv
