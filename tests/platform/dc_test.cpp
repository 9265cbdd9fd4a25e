// The device context: mapping with its rounding, figures, block transfers
// and text, checked on the pixels of an image.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <cstring>
#include <string>
#include <vector>

#include "platform/dc.h"

namespace orv {
namespace {

constexpr ColorRef kWhite = Rgb(255, 255, 255);
constexpr ColorRef kBlack = Rgb(0, 0, 0);

struct Canvas {
  explicit Canvas(int w = 200, int h = 200) : image(w, h, QImage::Format_RGB32), dc(&image) {
    image.fill(Qt::white);
  }
  // Twips, y up, at 96 pixels per inch (or half of it).
  void Twips(bool half = false) {
    dc.SetMapMode(MM_TWIPS);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(1440, 1440);
    dc.SetViewportExt(half ? 48 : 96, half ? -48 : -96);
  }
  ColorRef Px(int x, int y) {
    dc.Flush();
    QRgb c = image.pixel(x, y);
    return Rgb(qRed(c), qGreen(c), qBlue(c));
  }
  QImage image;
  Dc dc;
};

// The same drawing twice: `direct` on an image, drawn by the context's own
// pixel paths where it has them, and `painted` through Qt's painter alone
// (a context on a plain paint device), to be compared.
struct DirectAndPainted {
  DirectAndPainted(int w, int h, QRgb fill = 0xFFFFFFFFu)
      : direct(Filled(w, h, fill)), painted(Filled(w, h, fill)), a(&direct),
        b(static_cast<QPaintDevice*>(&painted), 96, 96) {}
  static QImage Filled(int w, int h, QRgb fill) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(fill);
    return image;
  }
  QImage direct, painted;
  Dc a, b;  // a draws into `direct`, b into `painted`
};

TEST(DcMapping, TwipsAndHalfScale) {
  struct Case {
    int vpx, vpy, lx, ly, dx, dy;
  } cases[] = {
      {96, -96, 1440, -1440, 96, 96},  // an inch is 96 pixels, y turned down
      {96, -96, 7, -7, 0, 0},          // 0.47 pixel rounds down
      {96, -96, 8, -8, 1, 1},          // 0.53 pixel rounds up
      {48, -48, 15, -15, 1, 1},        // half a pixel rounds away from zero
      {48, -48, -15, 15, -1, -1},
      {48, -48, 11520, -14400, 384, 480},  // Tall Letter at 50 %
  };
  for (const Case& c : cases) {
    Dc dc(96, 96);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(1440, 1440);
    dc.SetViewportExt(c.vpx, c.vpy);
    Point d = dc.LPtoDP(Point{c.lx, c.ly});
    EXPECT_EQ(d, (Point{c.dx, c.dy})) << c.vpx << " " << c.lx;
  }
}

TEST(DcMapping, OriginsAndRoundTrip) {
  Dc dc(96, 96);
  dc.SetMapMode(MM_TWIPS);
  dc.SetMapMode(MM_ANISOTROPIC);  // keeps the twips extents
  EXPECT_EQ(dc.GetViewportExt(), (Size{96, -96}));
  // A scroll of (30, 45) pixels as the window origin.
  Point origin = dc.DPtoLP(Point{30, 45});
  EXPECT_EQ(origin, (Point{450, -675}));
  dc.SetWindowOrg(origin.x, origin.y);
  EXPECT_EQ(dc.LPtoDP(Point{450, -675}), (Point{0, 0}));
  EXPECT_EQ(dc.DPtoLP(Point{10, 10}), (Point{600, -825}));
  Rect16 r = dc.LPtoDP(Rect16{450, -675, 1890, -2115});
  EXPECT_EQ(r, (Rect16{0, 0, 96, 96}));
  // Extents only change in the anisotropic mode.
  dc.SetMapMode(MM_TEXT);
  dc.SetViewportExt(5, 5);
  EXPECT_EQ(dc.GetViewportExt(), (Size{1, 1}));
}

TEST(DcFigures, RectangleLeavesOutRightAndBottomEdge) {
  for (bool half : {false, true}) {
    Canvas c;
    c.Twips(half);
    c.dc.SelectBrush(GetStockBrush(NULL_BRUSH));
    c.dc.Rectangle(0, 0, 1440, -1440);
    int last = half ? 47 : 95;
    EXPECT_EQ(c.Px(0, 0), kBlack);
    EXPECT_EQ(c.Px(last, 0), kBlack);
    EXPECT_EQ(c.Px(last, last), kBlack);
    EXPECT_EQ(c.Px(0, last), kBlack);
    EXPECT_EQ(c.Px(last + 1, 0), kWhite);
    EXPECT_EQ(c.Px(0, last + 1), kWhite);
    EXPECT_EQ(c.Px(5, 5), kWhite);  // no fill with the null brush
  }
}

TEST(DcFigures, FilledRectangleAndNullPen) {
  Canvas c;
  c.dc.SelectBrush(GetStockBrush(BLACK_BRUSH));
  c.dc.SelectPen(GetStockPen(NULL_PEN));
  c.dc.Rectangle(10, 10, 20, 20);  // MM_TEXT
  EXPECT_EQ(c.Px(10, 10), kBlack);
  EXPECT_EQ(c.Px(18, 18), kBlack);
  EXPECT_EQ(c.Px(19, 19), kWhite);  // one pixel smaller without a pen
}

TEST(DcFigures, LineToLeavesOutLastPixelAndWidePens) {
  Canvas c;
  c.dc.MoveTo(10, 10);
  c.dc.LineTo(20, 10);
  EXPECT_EQ(c.Px(10, 10), kBlack);
  EXPECT_EQ(c.Px(19, 10), kBlack);
  EXPECT_EQ(c.Px(20, 10), kWhite);
  EXPECT_EQ(c.dc.GetCurrentPosition(), (Point{20, 10}));

  // 60 twips is 4 pixels at 96 pixels per inch; 1 twip stays one pixel.
  Canvas w;
  w.Twips();
  w.dc.SelectPen(CreatePen(PS_SOLID, 60, kBlack));
  w.dc.MoveTo(0, -1500);
  w.dc.LineTo(1500, -1500);
  int thick = 0;
  for (int y = 90; y < 110; ++y) thick += w.Px(50, y) == kBlack;
  EXPECT_EQ(thick, 4);
  w.dc.SelectPen(CreatePen(PS_SOLID, 1, kBlack));
  w.dc.MoveTo(0, -2250);
  w.dc.LineTo(1500, -2250);
  thick = 0;
  for (int y = 140; y < 160; ++y) thick += w.Px(50, y) == kBlack;
  EXPECT_EQ(thick, 1);
}

// Lines across and down an image are set without the painter; their pixels
// are the painter's, in every direction, length, colour and clip.
// Thin lines across or down an image are set directly; solid or styled,
// with the gaps of a styled line in the background colour or left, cut by
// a clip or by the image's edges, they are the painter's pixels.
TEST(DcFigures, StraightThinLinesArePixelForPixelThePainters) {
  for (int style : {PS_SOLID, PS_DOT, PS_DASH, PS_DASHDOT, PS_DASHDOTDOT}) {
    DirectAndPainted two(90, 90);
    for (Dc* dc : {&two.a, &two.b}) {
      int k = 0;
      for (int clip = 0; clip < 2; ++clip) {
        if (clip) dc->IntersectClipRect(12, 7, 67, 71);
        for (int len : {1, 2, 5, 17, 23, 41, 120}) {
          for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            dc->SelectPen(CreatePen(style, k % 2, Rgb(k * 37 % 256, 0, 255 - k * 11 % 256)));
            dc->SetBkMode(k % 3 ? OPAQUE : TRANSPARENT);
            dc->SetBkColor(Rgb(0, 200 + k % 50, 0));
            int x = -5 + (k * 13) % 100, y = -3 + (k * 7) % 96;
            dc->MoveTo(x, y);
            dc->LineTo(x + dx * len, y + dy * len);
            ++k;
          }
        }
        dc->ClearClip();
      }
      dc->Flush();
    }
    EXPECT_EQ(two.direct, two.painted) << "pen style " << style;
  }
}

// One wide line from p0 to p1 drawn twice: by the context with a pen of
// `style` and width `w`, and by the painter with the pen a wide context
// pen stands for (solid, round ends and joins); each clipped to `clip`
// unless it is empty.
void WideLineBoth(Dc& dc, QPainter& q, Point p0, Point p1, int w, const QColor& colour, int style,
                  const QRect& clip) {
  dc.SelectPen(CreatePen(style, w, Rgb(colour.red(), colour.green(), colour.blue())));
  if (!clip.isEmpty()) dc.IntersectClipRect(clip.left(), clip.top(), clip.right() + 1, clip.bottom() + 1);
  dc.MoveTo(p0.x, p0.y);
  dc.LineTo(p1.x, p1.y);
  dc.ClearClip();
  QPen pen(colour);
  pen.setWidth(w);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  q.setPen(pen);
  if (!clip.isEmpty())
    q.setClipRect(clip);
  else
    q.setClipping(false);
  if (p0 != p1) q.drawLine(QPoint(p0.x, p0.y), QPoint(p1.x, p1.y));
}

// A wide line across or down the page, cut short outside the clip before
// the painter draws it, sets the pixels of the whole line drawn and clipped.
TEST(DcFigures, WideStraightLinesClippedAreTheWholeLinesPixels) {
  QImage dcImage(300, 200, QImage::Format_RGB32), whole(300, 200, QImage::Format_RGB32);
  dcImage.fill(Qt::white);
  whole.fill(Qt::white);
  Dc dc(&dcImage);
  QPainter q(&whole);
  unsigned seed = 99;
  auto next = [&seed](int n) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) % static_cast<unsigned>(n));
  };
  for (int k = 0; k < 400; ++k) {
    const int w = 2 + next(12);
    const int l = next(300), t = next(200), r = l + 1 + next(80), b = t + 1 + next(60);
    const bool across = k % 2 == 0;
    const int at = across ? t - 10 + next(b - t + 20) : l - 10 + next(r - l + 20);
    const int from = -400 + next(1100), to = -400 + next(1100);
    const QColor colour(next(256), next(256), next(256));
    const Point p0 = across ? Point{from, at} : Point{at, from};
    const Point p1 = across ? Point{to, at} : Point{at, to};
    const bool clip = k % 4 != 3;
    WideLineBoth(dc, q, p0, p1, w, colour, PS_SOLID, clip ? QRect(l, t, r - l, b - t) : QRect());
  }
  q.end();
  dc.Flush();
  EXPECT_EQ(dcImage, whole);
}

// Wide lines across and down the page, of every width a pen has at any
// zoom, both ways, long and short, near the edges and clipped, set the
// painter's pixels (most are set from runs learned once per width).
TEST(DcFigures, WideStraightLinesArePixelForPixelThePainters) {
  QImage dcImage(900, 700, QImage::Format_RGB32), painted(900, 700, QImage::Format_RGB32);
  unsigned seed = 7;
  auto next = [&seed](int n) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) % static_cast<unsigned>(n));
  };
  for (int round = 0; round < 6; ++round) {
    dcImage.fill(Qt::white);
    painted.fill(Qt::white);
    {
      Dc dc(&dcImage);
      QPainter q(&painted);
      for (int k = 0; k < 500; ++k) {
        const int w = 2 + next(k % 5 == 0 ? 40 : 12);
        const bool across = next(2) == 0;
        const int along = across ? 900 : 700, side = across ? 700 : 900;
        const int at = next(side);
        const int from = -20 + next(along + 40);
        const int length = k % 3 == 0 ? next(4 * w + 20) : next(along);
        const int to = next(2) ? from + length : from - length;
        const QColor colour(next(256), next(256), next(256));
        const Point p0 = across ? Point{from, at} : Point{at, from};
        const Point p1 = across ? Point{to, at} : Point{at, to};
        const bool clip = k % 4 == 1;
        const int l = next(900), t = next(700), r = l + 1 + next(300), b = t + 1 + next(300);
        const int style = next(3) ? PS_SOLID : PS_DOT;
        WideLineBoth(dc, q, p0, p1, w, colour, style, clip ? QRect(l, t, r - l, b - t) : QRect());
      }
      q.end();
      dc.Flush();
    }
    ASSERT_EQ(dcImage, painted) << "round " << round;
  }
}

TEST(DcFigures, DottedPenLeavesGaps) {
  Canvas c;
  c.dc.SelectPen(CreatePen(PS_DOT, 1, kBlack));
  c.dc.MoveTo(0, 5);
  c.dc.LineTo(60, 5);
  int black = 0;
  for (int x = 0; x < 60; ++x) black += c.Px(x, 5) == kBlack;
  EXPECT_GT(black, 20);
  EXPECT_LT(black, 40);
}

TEST(DcFigures, NotRop2InvertsAndRestores) {
  Canvas c;
  c.dc.SelectBrush(GetStockBrush(NULL_BRUSH));
  c.dc.SetROP2(R2_NOT);
  c.dc.Rectangle(10, 10, 50, 40);
  EXPECT_EQ(c.Px(10, 10), kBlack);
  EXPECT_EQ(c.Px(49, 39), kBlack);
  EXPECT_EQ(c.Px(30, 20), kWhite);
  c.dc.Rectangle(10, 10, 50, 40);  // the second drawing erases the first
  for (int x = 0; x < 60; ++x)
    for (int y = 0; y < 50; ++y) ASSERT_EQ(c.Px(x, y), kWhite) << x << "," << y;
  // On a coloured page the inversion gives the complementary colour.
  c.dc.SetROP2(R2_COPYPEN);
  c.dc.SelectBrush(CreateSolidBrush(Rgb(200, 100, 0)));
  c.dc.PatBlt(100, 100, 20, 20, PATCOPY);
  c.dc.SetROP2(R2_NOT);
  c.dc.MoveTo(100, 110);
  c.dc.LineTo(120, 110);
  EXPECT_EQ(c.Px(105, 110), Rgb(55, 155, 255));
}

TEST(DcFigures, ArcRunsCounterClockwiseOnThePage) {
  Canvas c;
  c.Twips();
  // The quarter from the right end (3 o'clock) to the top (12 o'clock) of a
  // circle of 2 inches around (1440, -1440), counter-clockwise.
  c.dc.Arc(0, 0, 2880, -2880, 2880, -1440, 1440, 0);
  bool upperRight = false, lowerLeft = false;
  for (int x = 96; x < 192; ++x)
    for (int y = 0; y < 96; ++y) upperRight |= c.Px(x, y) == kBlack;
  for (int x = 0; x < 96; ++x)
    for (int y = 96; y < 192; ++y) lowerLeft |= c.Px(x, y) == kBlack;
  EXPECT_TRUE(upperRight);
  EXPECT_FALSE(lowerLeft);
}

// Thin solid arcs on an image are set from runs rasterised once per size
// and angles; they must be the painter's pixels wherever the arc lies: in
// the middle of the page, cut by its edges or by a clip, small or large,
// every quarter and odd angles, with other figures around.
TEST(DcFigures, ArcsOnAnImageAreThePaintersArcsEverywhere) {
  DirectAndPainted two(1000, 800);
  unsigned seed = 12345;
  auto next = [&seed](int n) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) % static_cast<unsigned>(n));
  };
  for (int k = 0; k < 2000; ++k) {
    const int w = 1 + next(k % 10 == 0 ? 300 : 40), h = k % 3 == 0 ? w : 1 + next(40);
    const int l = next(1040) - 40, t = next(840) - 40;
    // Start and end points anywhere around the rectangle; every fourth arc
    // a quarter from one axis to the next, as a rounded corner is drawn.
    int xs = l + next(w + 20) - 10, ys = t + next(h + 20) - 10;
    int xe = l + next(w + 20) - 10, ye = t + next(h + 20) - 10;
    if (k % 4 == 0) {
      const int q = next(4);
      xs = q == 0 || q == 3 ? l + w : l;
      ys = t + h / 2;
      xe = l + w / 2;
      ye = q < 2 ? t : t + h;
    }
    const bool clip = k % 5 == 1;
    const ColorRef ink = Rgb(next(256), next(256), 0);
    for (Dc* dc : {&two.a, &two.b}) {
      dc->SelectPen(CreatePen(PS_SOLID, 0, ink));
      if (clip) dc->IntersectClipRect(l + w / 3, t + h / 4, l + w, t + h);
      dc->Arc(l, t, l + w, t + h, xs, ys, xe, ye);
      if (clip) dc->ClearClip();
      // A line now and then, so that the painter and direct pixels mix.
      if (k % 7 == 0) {
        dc->MoveTo(l, t);
        dc->LineTo(l + w, t + h / 2);
      }
    }
  }
  two.a.Flush();
  two.b.Flush();
  ASSERT_EQ(two.direct, two.painted);
}

QImage Picture() {
  // 4 x 2: left half black, right half white; a red pixel at (0, 1).
  QImage p(4, 2, QImage::Format_RGB32);
  p.fill(Qt::white);
  p.setPixel(0, 0, qRgb(0, 0, 0));
  p.setPixel(1, 0, qRgb(0, 0, 0));
  p.setPixel(1, 1, qRgb(0, 0, 0));
  p.setPixel(0, 1, qRgb(255, 0, 0));
  return p;
}

TEST(DcBlits, SrcAndLeavesWhitePicturePixelsTransparent) {
  Canvas c;
  c.dc.SelectBrush(CreateSolidBrush(Rgb(0, 0, 255)));
  c.dc.PatBlt(0, 0, 10, 10, PATCOPY);
  c.dc.StretchBlt(2, 2, 4, 2, Picture(), 0, 0, 4, 2, SRCAND);
  EXPECT_EQ(c.Px(2, 2), kBlack);
  EXPECT_EQ(c.Px(4, 2), Rgb(0, 0, 255));  // white over blue stays blue
  EXPECT_EQ(c.Px(2, 3), Rgb(0, 0, 0));    // red AND blue
  EXPECT_EQ(c.Px(5, 3), Rgb(0, 0, 255));
  // SRCCOPY copies; NOTSRCERASE gives NOT (source OR page).
  c.dc.StretchBlt(2, 6, 4, 2, Picture(), 0, 0, 4, 2, SRCCOPY);
  EXPECT_EQ(c.Px(4, 6), kWhite);
  c.dc.StretchBlt(20, 20, 4, 2, Picture(), 0, 0, 4, 2, NOTSRCERASE);
  EXPECT_EQ(c.Px(20, 20), kBlack);  // on a white page everything turns black
  EXPECT_EQ(c.Px(23, 20), kBlack);
  EXPECT_EQ(c.Px(24, 20), kWhite);
}

// A picture ANDed pixel for pixel changes exactly the pixels a per-pixel
// AND gives, wherever it lies (partly off the image, clipped), also after
// the picture changed.
TEST(DcBlits, APictureAndedPixelForPixelIsThePerPixelAnd) {
  QImage p(13, 7, QImage::Format_RGB32);
  unsigned seed = 5;
  auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  auto scatter = [&] {
    for (int y = 0; y < p.height(); ++y)
      for (int x = 0; x < p.width(); ++x)
        p.setPixel(x, y, next() % 3 ? qRgb(255, 255, 255) : qRgb(next() % 256, next() % 256, 0));
    p.setPixel(0, 0, qRgb(0, 0, 0));
    p.setPixel(12, 6, qRgb(10, 20, 30));
  };
  struct Place {
    int x, y;
    bool clip;
  } places[] = {{3, 4, false}, {-5, 2, false}, {14, -3, false}, {15, 17, false}, {2, 2, true}, {-4, -2, true}};
  for (int round = 0; round < 2; ++round) {
    scatter();
    for (const Place& at : places) {
      Canvas c(20, 20);
      for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) c.image.setPixel(x, y, qRgb(x * 12, y * 12, 200));
      const QImage before = c.image.copy();
      if (at.clip) c.dc.IntersectClipRect(1, 3, 9, 8);
      c.dc.StretchBlt(at.x, at.y, 13, 7, p, 0, 0, 13, 7, SRCAND);
      c.dc.Flush();
      for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
          QRgb want = before.pixel(x, y);
          const int sx = x - at.x, sy = y - at.y;
          const bool clipped = at.clip && (x < 1 || x >= 9 || y < 3 || y >= 8);
          if (sx >= 0 && sx < 13 && sy >= 0 && sy < 7 && !clipped) want = (p.pixel(sx, sy) & want) | 0xFF000000u;
          ASSERT_EQ(c.image.pixel(x, y), want) << round << " at " << at.x << "," << at.y << " pixel " << x << "," << y;
        }
    }
  }
}

TEST(DcBlits, NegativeExtentsMirror) {
  Canvas c;
  // Mirrored left to right into x 10..13, origin pixel included.
  c.dc.StretchBlt(13, 0, -4, 2, Picture(), 0, 0, 4, 2, SRCCOPY);
  EXPECT_EQ(c.Px(13, 0), kBlack);
  EXPECT_EQ(c.Px(12, 0), kBlack);
  EXPECT_EQ(c.Px(11, 0), kWhite);
  EXPECT_EQ(c.Px(13, 1), Rgb(255, 0, 0));
  EXPECT_EQ(c.Px(9, 0), kWhite);
  // Upside down: y-up mapping with a positive logical height.
  Canvas u;
  u.Twips();
  // Origin row 3, extent up to row 1: rows 3 and 2, the top row of the
  // picture at the bottom.
  u.dc.StretchBlt(0, -45, 60, 30, Picture(), 0, 0, 4, 2, SRCCOPY);
  EXPECT_EQ(u.Px(0, 3), kBlack);
  EXPECT_EQ(u.Px(0, 2), Rgb(255, 0, 0));
  EXPECT_EQ(u.Px(0, 1), kWhite);
}

// Drawing for vector output (a painter, not an image in memory): a source
// rectangle larger than the picture draws the picture into its share of
// the destination and leaves the rest, also when the size is absurd.
TEST(DcBlits, OnAVectorDeviceOnlyThePictureItselfIsDrawn) {
  QImage black(10, 10, QImage::Format_RGB32);
  black.fill(Qt::black);
  auto px = [](const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; };
  struct Case {
    int x, width;    // destination origin and extent (negative: mirrored)
    int blackX, whiteX;
  } cases[] = {{0, 80, 5, 60}, {79, -80, 70, 30}};
  for (const Case& k : cases) {
    QImage page(100, 100, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
      Dc dc(static_cast<QPaintDevice*>(&page), 96, 96);
      EXPECT_TRUE(dc.StretchBlt(k.x, 0, k.width, 80, black, 0, 0, 40, 40, SRCCOPY));
      dc.Flush();
    }
    EXPECT_EQ(px(page, k.blackX, 5), 0u) << k.x;
    EXPECT_EQ(px(page, k.whiteX, 5), 0xFFFFFFu) << k.x;
    EXPECT_EQ(px(page, k.blackX, 60), 0xFFFFFFu) << k.x;
  }
  QImage page(100, 100, QImage::Format_RGB32);
  page.fill(Qt::white);
  Dc dc(static_cast<QPaintDevice*>(&page), 96, 96);
  EXPECT_TRUE(dc.StretchBlt(0, 0, 100, 100, black, 0, 0, 32767, 32767, SRCCOPY));
}

TEST(DcBlits, ShrinkKeepsBlackLines) {
  // A one-pixel black column survives halving (a shrink ANDs what it drops).
  QImage p(8, 8, QImage::Format_RGB32);
  p.fill(Qt::white);
  for (int y = 0; y < 8; ++y) p.setPixel(3, y, qRgb(0, 0, 0));
  Canvas c;
  c.dc.StretchBlt(0, 0, 4, 4, p, 0, 0, 8, 8, SRCCOPY);
  EXPECT_EQ(c.Px(1, 0), kBlack);
  EXPECT_EQ(c.Px(0, 0), kWhite);
  EXPECT_EQ(c.Px(2, 3), kWhite);
}

// A stretched or mirrored picture is drawn from a copy kept at its size on
// the device: the copy is the picture's own at that size and mirror, and a
// picture changed in memory is drawn as it is now.
TEST(DcBlits, APictureDrawnAgainIsThePictureAsItIsNow) {
  QImage p(8, 8, QImage::Format_RGB32);
  p.fill(Qt::white);
  for (int y = 0; y < 8; ++y) p.setPixel(3, y, qRgb(0, 0, 0));
  struct Step {
    int x, w;            // destination origin and width (negative: mirrored)
    int blackX, whiteX;  // pixels of row 0 afterwards
  } steps[] = {
      {0, 4, 1, 0},     // halved: the black column survives
      {15, -16, 8, 7},  // doubled and mirrored: black at 8 and 9
      {0, 4, 1, 0},     // the first again
      {0, 16, 6, 5},    // doubled: columns 6 and 7
  };
  for (int round = 0; round < 2; ++round) {
    for (const Step& s : steps) {
      Canvas c(40, 20);
      c.dc.StretchBlt(s.x, 0, s.w, 4, p, 0, 0, 8, 8, SRCCOPY);
      EXPECT_EQ(c.Px(s.blackX, 0), kBlack) << round << " " << s.w;
      EXPECT_EQ(c.Px(s.blackX, 3), kBlack) << round << " " << s.w;
      EXPECT_EQ(c.Px(s.whiteX, 0), kWhite) << round << " " << s.w;
    }
  }
  // The picture changed: its black column is now column 0.
  for (int y = 0; y < 8; ++y) {
    p.setPixel(3, y, qRgb(255, 255, 255));
    p.setPixel(0, y, qRgb(0, 0, 0));
  }
  Canvas c(40, 20);
  c.dc.StretchBlt(0, 0, 4, 4, p, 0, 0, 8, 8, SRCCOPY);
  EXPECT_EQ(c.Px(0, 0), kBlack);
  EXPECT_EQ(c.Px(1, 0), kWhite);
}

// A small picture of black and coloured pixels for the clip tests.
QImage ClipTestPicture() {
  QImage picture(7, 5, QImage::Format_RGB32);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) picture.setPixel(x, y, (x + y) % 3 ? 0xFF000000u : qRgb(40 * x, 50 * y, 200));
  return picture;
}

// The next number below n of a seeded sequence (the same on every machine).
int NextBelow(unsigned& seed, int n) {
  seed = seed * 1103515245u + 12345u;
  return static_cast<int>((seed >> 16) % static_cast<unsigned>(n));
}

// Pictures (stretched, mirrored, every raster operation's kind), wide and
// thin lines and arcs drawn under a clip set exactly the pixels inside the
// clip that the same drawing sets without one, and none outside; those
// that lie wholly outside it, also by a pixel, set nothing. Under an empty
// clip nothing is drawn, and a text drawn so is drawn as usual afterwards.
TEST(DcClip, ADrawingClippedIsTheUnclippedDrawingWithinTheClip) {
  const QImage picture = ClipTestPicture();
  unsigned seed = 5;
  auto next = [&seed](int n) { return NextBelow(seed, n); };
  const RasterOp rops[] = {SRCCOPY, SRCAND, SRCPAINT, NOTSRCERASE};
  for (int k = 0; k < 600; ++k) {
    Canvas whole(120, 100), clipped(120, 100);
    const int l = 20 + next(40), t = 20 + next(30), r = l + 1 + next(40), b = t + 1 + next(30);
    clipped.dc.IntersectClipRect(l, t, r, b);
    for (Canvas* c : {&whole, &clipped}) {
      unsigned kept = seed;
      for (int n = 0; n < 4; ++n) {
        const int x = next(120), y = next(100);
        switch (next(5)) {
          case 4: {
            // Text, italic and large at times, whose overhang reaches past its cell.
            LogFont lf = ZeroRecord<LogFont>();
            lf.lfHeight = static_cast<i16>(-8 - next(30));
            lf.lfItalic = static_cast<u8>(next(2));
            std::strcpy(lf.lfFaceName, next(2) ? "DejaVu Serif" : "DejaVu Sans");
            c->dc.SelectFont(Font{lf, false});
            c->dc.SetBkMode(next(2) ? OPAQUE : TRANSPARENT);
            c->dc.TextOut(x - 20, y - 10, next(2) ? "fjord" : "Wy");
            break;
          }
          case 0: {
            const int w = next(2) ? 1 + next(20) : -1 - next(20), h = next(2) ? 1 + next(16) : -1 - next(16);
            c->dc.StretchBlt(x, y, w, h, picture, 0, 0, 7, 5, rops[next(4)]);
            break;
          }
          case 1:
            c->dc.SelectPen(CreatePen(PS_SOLID, 1 + next(6), Rgb(next(256), 0, 90)));
            c->dc.MoveTo(x, y);
            c->dc.LineTo(next(3) ? x + next(60) - 30 : x, next(3) ? y : y + next(60) - 30);
            break;
          case 2:
            c->dc.SelectPen(CreatePen(PS_SOLID, 1 + next(4), Rgb(0, next(256), 0)));
            c->dc.MoveTo(x, y);
            c->dc.LineTo(x + next(50) - 25, y + next(50) - 25);  // slanted
            break;
          default:
            c->dc.SelectPen(CreatePen(PS_SOLID, 1 + next(5), Rgb(0, 0, next(256))));
            c->dc.Arc(x, y, x + 4 + next(30), y + 4 + next(30), x + next(40), y, x, y + next(40));
            break;
        }
      }
      if (c == &whole) seed = kept;  // the same drawings on both
    }
    whole.dc.Flush();
    clipped.dc.Flush();
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 120; ++x) {
        const bool inside = x >= l && x < r && y >= t && y < b;
        const QRgb expected = inside ? whole.image.pixel(x, y) : 0xFFFFFFFFu;
        ASSERT_EQ(clipped.image.pixel(x, y), expected) << "case " << k << " at " << x << "," << y;
      }
  }

  // A text whose italic overhang reaches past its cell, clipped to just
  // the overhang: the overhang is drawn.
  for (const char* text : {"f", "ff"}) {
    Canvas whole(200, 100), clipped(200, 100);
    LogFont lf = ZeroRecord<LogFont>();
    lf.lfHeight = -60;
    lf.lfItalic = 1;
    std::strcpy(lf.lfFaceName, "DejaVu Serif");
    int right = 0;
    for (Canvas* c : {&whole, &clipped}) {
      c->dc.SelectFont(Font{lf, false});
      c->dc.SetBkMode(TRANSPARENT);
      right = 20 + c->dc.GetTextExtent(text).cx;
    }
    clipped.dc.IntersectClipRect(right, 0, 200, 100);
    for (int round = 0; round < 3; ++round)  // drawn directly, then from its mask
      for (Canvas* c : {&whole, &clipped}) {
        c->dc.TextOut(20, 10, text);
        c->dc.Flush();
      }
    int overhang = 0;
    for (int y = 0; y < 100; ++y)
      for (int x = right; x < 200; ++x) {
        overhang += whole.image.pixel(x, y) != 0xFFFFFFFFu;
        ASSERT_EQ(clipped.image.pixel(x, y), whole.image.pixel(x, y)) << text << " at " << x << "," << y;
      }
    EXPECT_GT(overhang, 0) << text;
  }

  // An empty clip: nothing; then the text as it is drawn without one.
  Canvas measured(160, 40), plain(160, 40);
  measured.dc.SaveDC();
  measured.dc.IntersectClipRect(0, 0, 0, 0);
  for (int i = 0; i < 3; ++i) measured.dc.TextOut(4, 4, "Measured only");
  measured.dc.RestoreDC(-1);
  measured.dc.Flush();
  QImage blank(160, 40, QImage::Format_RGB32);
  blank.fill(Qt::white);
  EXPECT_EQ(measured.image, blank);
  for (int i = 0; i < 3; ++i) {
    measured.dc.TextOut(4, 4, "Measured only");
    plain.dc.TextOut(4, 4, "Measured only");
    measured.dc.Flush();
    plain.dc.Flush();
    EXPECT_EQ(measured.image, plain.image) << "drawing " << i;
  }
}

// Under a clip region of several rectangles a drawing sets, within each
// rectangle, exactly what it sets drawn under that rectangle as the clip,
// once: also inverting and XOR drawings, which a pixel drawn twice would
// undo. Nothing outside the rectangles changes, a clip rectangle set as
// well still holds, and the current position moves as without a clip.
TEST(DcClip, ADrawingUnderAClipRegionIsTheDrawingUnderEachOfItsRectangles) {
  const QImage picture = ClipTestPicture();
  unsigned seed = 11;
  auto next = [&seed](int n) { return NextBelow(seed, n); };
  const RasterOp rops[] = {SRCCOPY, SRCAND, SRCINVERT, NOTSRCERASE};
  auto draw = [&](Dc& dc) {
    for (int n = 0; n < 5; ++n) {
      const int x = next(120), y = next(100);
      switch (next(6)) {
        case 0:
          dc.StretchBlt(x, y, next(2) ? 1 + next(30) : -1 - next(30), 1 + next(20), picture, 0, 0, 7, 5,
                        rops[next(4)]);
          break;
        case 1:
          dc.SetROP2(next(3) ? R2_COPYPEN : R2_XORPEN);
          dc.SelectPen(CreatePen(next(4) ? PS_SOLID : PS_DOT, 1 + next(6), Rgb(next(256), 0, 90)));
          dc.LineTo(next(3) ? x : dc.GetCurrentPosition().x, next(3) ? dc.GetCurrentPosition().y : y);
          dc.SetROP2(R2_COPYPEN);
          break;
        case 2:
          dc.SelectPen(CreatePen(PS_SOLID, 1 + next(4), Rgb(0, next(256), 0)));
          dc.LineTo(x, y);  // slanted
          break;
        case 3:
          dc.SelectPen(CreatePen(PS_SOLID, 1 + next(3), Rgb(0, 0, next(256))));
          dc.Arc(x, y, x + 4 + next(30), y + 4 + next(30), x + next(40), y, x, y + next(40));
          break;
        case 4:
          dc.SelectBrush(LogBrush{BS_SOLID, Rgb(next(256), 200, 0)});
          dc.PatBlt(x, y, 1 + next(40), 1 + next(30), next(2) ? PATINVERT : PATCOPY);
          dc.Rectangle(y, x / 2, y + 2 + next(20), x / 2 + 2 + next(20));
          break;
        default:
          dc.SetBkMode(next(2) ? OPAQUE : TRANSPARENT);
          dc.TextOut(x, y, next(2) ? "Region" : "Clip");
          dc.SetPixel(x, y, Rgb(255, 0, 0));
          break;
      }
    }
  };
  for (int k = 0; k < 300; ++k) {
    // Up to four rectangles, each in a cell of its own of a 2 x 2 grid.
    std::vector<Rect16> rects;
    for (int cell = 0; cell < 4; ++cell) {
      if (next(3) == 0) continue;
      const int cx = cell % 2 * 60, cy = cell / 2 * 50;
      const int l = cx + next(30), t = cy + next(25);
      rects.push_back(Rect16{static_cast<i16>(l), static_cast<i16>(t), static_cast<i16>(l + 1 + next(30)),
                             static_cast<i16>(t + 1 + next(25))});
    }
    const bool outer = next(4) == 0;
    const int ol = next(50), ot = next(40), orr = ol + 40 + next(80), ob = ot + 30 + next(60);
    const unsigned start = seed;
    Canvas region(120, 100);
    region.dc.MoveTo(next(120), next(100));
    if (outer) region.dc.IntersectClipRect(ol, ot, orr, ob);
    region.dc.IntersectClipRects(rects);
    draw(region.dc);
    region.dc.Flush();
    const Point at = region.dc.GetCurrentPosition();
    seed = start;
    Canvas plain(120, 100);
    plain.dc.MoveTo(next(120), next(100));
    draw(plain.dc);
    EXPECT_EQ(plain.dc.GetCurrentPosition(), at) << "case " << k;
    QImage expected(120, 100, QImage::Format_RGB32);
    expected.fill(Qt::white);
    for (const Rect16& r : rects) {
      seed = start;
      Canvas one(120, 100);
      one.dc.MoveTo(next(120), next(100));
      if (outer) one.dc.IntersectClipRect(ol, ot, orr, ob);
      one.dc.IntersectClipRect(r.left, r.top, r.right, r.bottom);
      draw(one.dc);
      one.dc.Flush();
      for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) expected.setPixel(x, y, one.image.pixel(x, y));
    }
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 120; ++x)
        ASSERT_EQ(region.image.pixel(x, y), expected.pixel(x, y)) << "case " << k << " at " << x << "," << y;
  }
}

TEST(DcBlits, BitBltBetweenMappedContexts) {
  // The page and a canvas scrolled by (10, 20) pixels: the canvas's pixel p
  // shows the page's pixel p + scroll.
  QImage pageImage(100, 100, QImage::Format_RGB32);
  pageImage.fill(Qt::white);
  pageImage.setPixel(15, 25, qRgb(0, 0, 0));
  Dc page(&pageImage);
  Canvas screen(50, 50);
  for (Dc* dc : {&page, &screen.dc}) {
    dc->SetMapMode(MM_TWIPS);
    dc->SetMapMode(MM_ANISOTROPIC);
  }
  Point origin = screen.dc.DPtoLP(Point{10, 20});
  screen.dc.SetWindowOrg(origin.x, origin.y);
  Rect16 l = screen.dc.DPtoLP(Rect16{0, 0, 50, 50});
  screen.dc.BitBlt(l.left, l.top, l.right - l.left, l.bottom - l.top, page, l.left, l.top, SRCCOPY);
  EXPECT_EQ(screen.Px(5, 5), kBlack);
  EXPECT_EQ(screen.Px(6, 5), kWhite);
}

// A font asked for by its cell height (a positive height) is the largest
// size of its face whose cell (ascent + descent) fits that height, as the
// realised font of each size measures it; the text is measured in it.
TEST(DcText, ACellHeightIsTheLargestSizeWhoseCellFits) {
  const char* text = "Hamburgefonts";
  // Faces of the machine and faces old diagrams name, which it shows in
  // a family of its own.
  for (const char* face : {"DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono", "Arial", "MS Sans Serif", "Tms Rmn"}) {
    for (int weight : {400, 700}) {
      for (bool italic : {false, true}) {
        for (int cell : {4, 5, 6, 7, 9, 11, 13, 16, 20, 25, 31, 40, 53, 70}) {
          QImage image(10, 10, QImage::Format_RGB32);
          Dc dc(&image);
          LogFont lf = ZeroRecord<LogFont>();
          lf.lfHeight = static_cast<i16>(cell);
          lf.lfWeight = static_cast<i16>(weight);
          lf.lfItalic = italic;
          std::strcpy(lf.lfFaceName, face);
          dc.SelectFont(CreateFontIndirect(lf));
          const Size ext = dc.GetTextExtent(text);
          QFont font;
          font.setFamily(face);
          font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferMatch));
          font.setWeight(static_cast<QFont::Weight>(weight));
          font.setItalic(italic);
          int px = cell;
          for (; px > 1; --px) {
            font.setPixelSize(px);
            if (QFontMetrics(font).height() <= cell) break;
          }
          font.setPixelSize(px);
          const QFontMetrics m(font);
          EXPECT_EQ(ext.cy, m.height()) << face << " " << weight << " " << italic << " cell " << cell;
          EXPECT_EQ(ext.cx, m.horizontalAdvance(text)) << face << " " << weight << " " << italic << " cell " << cell;
        }
      }
    }
  }
}

TEST(DcText, AlignmentExtentAndBackground) {
  Canvas c(400, 100);
  c.Twips();
  LogFont lf = ZeroRecord<LogFont>();
  lf.lfHeight = 229;  // 10 points with its internal leading
  lf.lfWeight = 400;
  std::strcpy(lf.lfFaceName, "DejaVu Sans");
  c.dc.SelectFont(CreateFontIndirect(lf));
  Size ext = c.dc.GetTextExtent("Hello");
  EXPECT_EQ(ext.cy % 15, 0);   // whole pixels
  EXPECT_EQ(ext.cy, 15 * 15);  // a 15-pixel cell
  EXPECT_GT(ext.cx, 0);

  // Centred at x = 3000 twips (200 px): the ink lies around 200.
  c.dc.SetBkMode(TRANSPARENT);
  c.dc.SetTextAlign(TA_CENTER | TA_TOP);
  c.dc.TextOut(3000, -150, "Hello");
  int minX = 400, maxX = -1, minY = 100;
  for (int x = 0; x < 400; ++x)
    for (int y = 0; y < 100; ++y)
      if (c.Px(x, y) == kBlack) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
      }
  int w = ext.cx / 15;
  EXPECT_GE(minX, 200 - w / 2);
  EXPECT_LE(maxX, 200 - w / 2 + w);
  EXPECT_NEAR((minX + maxX) / 2.0, 200, 3);
  EXPECT_GE(minY, 10);  // nothing above the cell top
  EXPECT_EQ(c.Px(200 - w / 2 - 1, 12), kWhite);

  // Opaque text fills its cell with the background colour.
  c.dc.SelectBrush(GetStockBrush(BLACK_BRUSH));
  c.dc.PatBlt(0, -900, 6000, -450, PATCOPY);  // rows 60..89 black
  c.dc.SetBkMode(OPAQUE);
  c.dc.SetTextAlign(TA_LEFT | TA_TOP);
  c.dc.SetTextColor(Rgb(255, 0, 0));
  c.dc.TextOut(0, -900, "Hello");
  int white = 0, red = 0;
  for (int x = 0; x < w; ++x)
    for (int y = 60; y < 75; ++y) {
      white += c.Px(x, y) == kWhite;
      red += c.Px(x, y) == Rgb(255, 0, 0);
    }
  EXPECT_GT(white, 0);
  EXPECT_GT(red, 0);
  EXPECT_EQ(white + red, w * 15);
  EXPECT_EQ(c.Px(w + 1, 65), kBlack);
}

// Text on an image is drawn from remembered masks; its pixels are exactly
// those of drawing the text through the painter, for every face, style,
// colour, background mode and clip, the first time and every time after.
TEST(DcText, ImageTextIsPixelForPixelThePaintersText) {
  struct Style {
    const char* face;
    int height;  // twips; negative: character height
    int weight;
    bool italic, underline, strikeOut;
  } styles[] = {
      {"DejaVu Sans", 229, 400, false, false, false},
      {"DejaVu Serif", 300, 700, false, false, false},
      {"DejaVu Sans Mono", 180, 400, true, false, false},
      {"DejaVu Sans", -400, 400, false, true, false},
      {"DejaVu Serif", 120, 400, true, false, true},
      {"", 0, 0, false, false, false},
  };
  const char* texts[] = {
      "Hello", "Check the order 12", "fi ffl AV To Wa", "Caf\xe9 \xdf\xe4", "  x  ", "", "c1"};
  for (const Style& st : styles) {
    LogFont lf = ZeroRecord<LogFont>();
    lf.lfHeight = static_cast<i16>(st.height);
    lf.lfWeight = static_cast<i16>(st.weight);
    lf.lfItalic = st.italic;
    lf.lfUnderline = st.underline;
    lf.lfStrikeOut = st.strikeOut;
    std::strcpy(lf.lfFaceName, st.face);
    {
      // The same drawing on an image (masks) and through the painter alone;
      // every text twice, the second time from its mask, whether it was
      // measured first or not.
      DirectAndPainted two(300, 240, qRgb(200, 220, 240));
      for (Dc* dc : {&two.a, &two.b}) {
        dc->SetMapMode(MM_TWIPS);
        if (st.face[0]) dc->SelectFont(CreateFontIndirect(lf));
        int y = -30;
        for (int pass = 0; pass < 2; ++pass) {
          int i = 0;
          for (const char* text : texts) {
            dc->SetBkMode(i % 2 ? OPAQUE : TRANSPARENT);
            dc->SetBkColor(Rgb(255, 255, 0));
            dc->SetTextColor(i % 3 ? Rgb(255, 0, 0) : Rgb(0, 0, 0));
            dc->SetTextAlign((i % 3 == 0 ? TA_LEFT : i % 3 == 1 ? TA_CENTER : TA_RIGHT) | TA_TOP);
            // A clip that cuts through the texts after it.
            if (i == 4) dc->IntersectClipRect(300, y + 300, 2000, y - 600);
            // Some texts are measured before they are first drawn (as a
            // layout does), some are drawn first.
            if (pass == 0 && i % 2 == 0) (void)dc->GetTextExtent(text);
            dc->TextOut(i % 3 == 0 ? -60 : 2200, y, text);
            y -= 210;
            ++i;
          }
          dc->ClearClip();
          y -= 150;
        }
        dc->SetTextAlign(TA_LEFT | TA_BASELINE);
        dc->TextOut(4000, -1700, "Edge of the image");
        dc->Flush();
      }
      ASSERT_EQ(two.direct, two.painted) << st.face << " " << st.height;
    }
  }
}

// Breaking a text into lines asks for the widths of its prefixes one after
// the other; they are measured in one go, and each is what measuring that
// prefix by itself gives: in every face of the machine, at several sizes,
// bold and slanted, over kerned pairs, ligatures, accents and every
// character of Windows-1252.
TEST(DcText, PrefixWidthsAreThoseOfEachPrefixMeasuredByItself) {
  std::vector<std::string> texts = {"AVATAR To Wa Ty P. \"A\" r, y. LT Yo", "fi ffl office ff suffix",
                                    "Pr\xfc" "fung der Bestellung \xe4\xf6\xdf 123", " x  y ", "Check the order 12"};
  std::string all;
  for (int c = 0x20; c < 0x100; ++c)
    if (c != 0x7f && c != 0x81 && c != 0x8d && c != 0x8f && c != 0x90 && c != 0x9d) all += static_cast<char>(c);
  for (std::size_t i = 0; i < all.size(); i += 20) texts.push_back(all.substr(i, 28));
  QImage image(10, 10, QImage::Format_RGB32);
  Dc dc(&image);
  for (const QString& family : QFontDatabase::families()) {
    const std::string face = family.toStdString();
    if (face.size() >= sizeof(LogFont{}.lfFaceName)) continue;
    for (int px : {7, 11, 16, 23}) {
      for (int style = 0; style < 4; ++style) {
        LogFont lf = ZeroRecord<LogFont>();
        lf.lfHeight = static_cast<i16>(-px);
        lf.lfWeight = style & 1 ? 700 : 400;
        lf.lfItalic = style & 2 ? 1 : 0;
        std::strcpy(lf.lfFaceName, face.c_str());
        dc.SelectFont(CreateFontIndirect(lf));
        for (const std::string& text : texts)
          for (std::size_t count = 0; count <= text.size(); ++count)
            ASSERT_EQ(dc.GetTextExtentOfPrefix(text, count).cx, dc.GetTextExtent(text.substr(0, count)).cx)
                << face << " " << px << " px, style " << style << ": \"" << text.substr(0, count) << "\"";
      }
    }
  }
}

// The faces old diagrams name (and this machine may not have) draw and
// measure as the painter draws and measures a font of that name: the same
// family shows them, found once.
TEST(DcText, FaceNamesOfOldDiagramsDrawAsThePaintersFontOfThatName) {
  const char* text = "Auftrag pr\xfc" "fen AV 1234";
  const QString qtext = QString::fromLatin1(text);
  for (const char* face : {"Arial", "Times New Roman", "MS Sans Serif", "Courier New", "Helv", "Tms Rmn",
                           "System", "Small Fonts", "Script", "Modern"}) {
    for (int px : {9, 13, 16, 21}) {
      for (int style = 0; style < 4; ++style) {
        QFont font;
        font.setFamily(face);
        font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferMatch));
        font.setPixelSize(px);
        font.setWeight(style & 1 ? QFont::Bold : QFont::Normal);
        font.setItalic(style & 2);
        font.setUnderline(style == 3);
        const QFontMetrics m(font);
        QImage painted = DirectAndPainted::Filled(220, 40, 0xFFFFFFFFu);
        {
          QPainter p(&painted);
          p.setFont(font);
          p.setPen(Qt::black);
          p.drawText(QPoint(5, 8 + m.ascent()), qtext);
        }
        QImage drawn = DirectAndPainted::Filled(220, 40, 0xFFFFFFFFu);
        Dc dc(&drawn);
        LogFont lf = ZeroRecord<LogFont>();
        lf.lfHeight = static_cast<i16>(-px);
        lf.lfWeight = style & 1 ? 700 : 400;
        lf.lfItalic = style & 2 ? 1 : 0;
        lf.lfUnderline = style == 3;
        std::strcpy(lf.lfFaceName, face);
        dc.SelectFont(CreateFontIndirect(lf));
        dc.SetBkMode(TRANSPARENT);
        EXPECT_EQ(dc.GetTextExtent(text).cx, m.horizontalAdvance(qtext)) << face << " " << px << " " << style;
        EXPECT_EQ(dc.GetTextExtent(text).cy, m.height()) << face << " " << px << " " << style;
        for (int pass = 0; pass < 2; ++pass) dc.TextOut(5, 8, text);
        dc.Flush();
        EXPECT_EQ(drawn, painted) << face << " " << px << " " << style;
      }
    }
  }
}

// Inputs found by fuzzing the drawing of diagram files: texts in fonts far
// larger than the page, and files whose objects use hundreds of fonts. Both
// must draw the painter's pixels, every time, without keeping a mask or a
// font per input forever.
TEST(DcText, HugeFontsAndManyFontsDrawThePaintersText) {
  DirectAndPainted two(300, 240);
  for (Dc* dc : {&two.a, &two.b}) {
    dc->SetMapMode(MM_TWIPS);
    dc->SetBkMode(TRANSPARENT);
    LogFont lf = ZeroRecord<LogFont>();
    lf.lfWeight = 400;
    std::strcpy(lf.lfFaceName, "DejaVu Sans");
    for (int pass = 0; pass < 2; ++pass) {
      lf.lfHeight = -32000;  // about 2,100 pixels high
      dc->SelectFont(CreateFontIndirect(lf));
      dc->TextOut(-9000, 9000, "Wide huge text");
      // 300 sizes, more than a context keeps realised.
      for (int i = 0; i < 300; ++i) {
        lf.lfHeight = static_cast<i16>(60 + i * 3);
        dc->SelectFont(CreateFontIndirect(lf));
        dc->SetTextColor(i % 2 ? Rgb(255, 0, 0) : Rgb(0, 0, 255));
        dc->TextOut((i % 10) * 450, -(i / 10) * 120, "Ab");
      }
    }
    dc->Flush();
  }
  EXPECT_EQ(two.direct, two.painted);
  int dark = 0;
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 300; ++x) dark += qGray(two.direct.pixel(x, y)) < 128;
  EXPECT_GT(dark, 1000);
}

// Fonts are realised once and shared by every context: fonts that differ
// in anything the drawing uses draw differently, also when they share a
// face and size; fonts that differ only in bytes the drawing does not use
// (quality, precision, pitch) draw alike.
TEST(DcText, EachFontDrawsAsItsOwnStyle) {
  auto draw = [](const LogFont& lf) {
    QImage image(200, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    Dc dc(&image);
    dc.SetMapMode(MM_TWIPS);
    dc.SetBkMode(TRANSPARENT);
    dc.SelectFont(CreateFontIndirect(lf));
    for (int pass = 0; pass < 2; ++pass) dc.TextOut(30, -30, "Hamburgefonts");  // the mask too
    dc.Flush();
    return image;
  };
  LogFont base = ZeroRecord<LogFont>();
  base.lfHeight = 229;
  base.lfWeight = 400;
  std::strcpy(base.lfFaceName, "DejaVu Sans");
  const QImage plain = draw(base);
  struct Case {
    const char* what;
    void (*change)(LogFont&);
    bool same;
  } cases[] = {
      {"underlined", [](LogFont& f) { f.lfUnderline = 1; }, false},
      {"struck out", [](LogFont& f) { f.lfStrikeOut = 1; }, false},
      {"italic", [](LogFont& f) { f.lfItalic = 1; }, false},
      {"bold", [](LogFont& f) { f.lfWeight = 700; }, false},
      {"another face", [](LogFont& f) { std::strcpy(f.lfFaceName, "DejaVu Serif"); }, false},
      {"a pixel taller", [](LogFont& f) { f.lfHeight = 244; }, false},
      {"quality and precision", [](LogFont& f) { f.lfQuality = 2; f.lfOutPrecision = 7; }, true},
      {"pitch and family", [](LogFont& f) { f.lfPitchAndFamily = 0x31; }, true},
  };
  for (const Case& c : cases) {
    LogFont lf = base;
    c.change(lf);
    EXPECT_EQ(draw(lf) == plain, c.same) << c.what;
    EXPECT_EQ(draw(base), plain) << c.what;
  }
}

TEST(DcState, SaveRestoreAndClip) {
  Canvas c;
  int level = c.dc.SaveDC();
  EXPECT_EQ(level, 1);
  c.dc.SetMapMode(MM_TWIPS);
  c.dc.SelectBrush(GetStockBrush(BLACK_BRUSH));
  c.dc.IntersectClipRect(0, 0, 150, -150);  // 10 x 10 pixels
  c.dc.PatBlt(0, 0, 1500, -1500, PATCOPY);
  EXPECT_EQ(c.Px(9, 9), kBlack);
  EXPECT_EQ(c.Px(10, 9), kWhite);
  EXPECT_TRUE(c.dc.RestoreDC(-1));
  EXPECT_EQ(c.dc.GetMapMode(), MM_TEXT);
  EXPECT_EQ(c.dc.CurrentBrush(), GetStockBrush(WHITE_BRUSH));
  EXPECT_FALSE(c.dc.RestoreDC(-1));
}

TEST(DcState, PixelsAndDeviceCaps) {
  Canvas c;
  c.dc.SetPixel(3, 4, Rgb(1, 2, 3));
  EXPECT_EQ(c.dc.GetPixel(3, 4), Rgb(1, 2, 3));
  EXPECT_EQ(c.dc.GetPixel(500, 4), CLR_INVALID);
  EXPECT_EQ(c.dc.GetDeviceCaps(LOGPIXELSX), 96);
  EXPECT_EQ(c.dc.GetDeviceCaps(HORZRES), 200);
  EXPECT_EQ(c.dc.GetDeviceCaps(BITSPIXEL), 24);
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

TEST(DcState, CopiesOfTheImageKeepTheirPixels) {
  QImage image(10, 10, QImage::Format_RGB32);
  image.fill(Qt::white);
  Dc dc(&image);
  dc.SelectBrush(GetStockBrush(BLACK_BRUSH));
  dc.Rectangle(0, 0, 4, 4);
  QImage copy = image;  // shares the pixels
  dc.Rectangle(5, 5, 9, 9);
  dc.SetPixel(9, 0, Rgb(0, 0, 0));
  dc.Flush();
  EXPECT_EQ(copy.pixel(6, 6), qRgb(255, 255, 255));
  EXPECT_EQ(image.pixel(6, 6), qRgb(0, 0, 0));
  EXPECT_EQ(image.pixel(1, 1), qRgb(0, 0, 0));
  EXPECT_EQ(image.pixel(9, 0), qRgb(0, 0, 0));
}

// The fonts every context shares keep what they measured within bounds: a
// file of endless distinct texts or face names (a fuzzed refer list) stops
// being kept, and what is measured past the bounds measures the same.
TEST(DcText, WhatTheFontsKeepStaysWithinItsBounds) {
  Canvas c(64, 64);
  LogFont lf = ZeroRecord<LogFont>();
  lf.lfHeight = 20;  // a cell height: each face is measured at its sizes
  std::strcpy(lf.lfFaceName, "DejaVu Sans");
  c.dc.SelectFont(Font{lf, false});
  const std::string first(4000, 'a');
  const int firstWidth = c.dc.GetTextExtent(first).cx;
  for (int i = 0; i < 9000; ++i) {
    std::string text = first;
    std::snprintf(text.data(), 16, "%09d", i);
    c.dc.GetTextExtent(text);
  }
  const FontCacheUse texts = FontCacheInUse();
  EXPECT_LE(texts.textBytes, std::size_t(32) << 20);
  EXPECT_LT(texts.texts, 9000u);
  std::string late = first;
  late[0] = 'z';
  EXPECT_EQ(c.dc.GetTextExtent(late).cx, c.dc.GetTextExtent(late).cx);
  EXPECT_EQ(c.dc.GetTextExtent(first).cx, firstWidth);

  Size past{};
  for (int i = 0; i < 600; ++i) {
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "No Such Face %d", i);
    c.dc.SelectFont(Font{lf, false});
    past = c.dc.GetTextExtent("Face");
  }
  const FontCacheUse faces = FontCacheInUse();
  EXPECT_LE(faces.faces, 256u);
  EXPECT_LE(faces.cellHeights, std::size_t(1) << 16);
  // A face past the bound measures as it did.
  c.dc.SelectFont(Font{lf, false});
  EXPECT_EQ(c.dc.GetTextExtent("Face").cx, past.cx);
  EXPECT_EQ(c.dc.GetTextExtent("Face").cy, past.cy);
}

}  // namespace
}  // namespace orv
