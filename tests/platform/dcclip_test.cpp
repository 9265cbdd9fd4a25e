// Drawing partly or wholly outside the image: every primitive that writes
// pixels keeps to the image (and the clip rectangle). The image under test
// is a window into a larger buffer, so a write past the end of a row or
// outside the image lands in the guard around it and is seen; the pixels
// inside are compared with the same drawing made on a large image where
// nothing is cut off.
#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <string>
#include <vector>

#include "platform/dc.h"

namespace orv {
namespace {

constexpr int kW = 24, kH = 16;      // the image under test
constexpr int kGuard = 48;           // pixels of buffer around it
constexpr int kOffset = 400;         // where it lies in the reference image
constexpr QRgb kSentinel = 0xFF5A3C1Eu;

// The image's own pixels: a pattern, so that raster operations reading the
// destination give position-dependent results.
QRgb PatternAt(int x, int y) { return 0xFF000000u | ((x * 37 + y * 11) & 0xFF) << 16 | ((x * y) & 0xFF) << 8 | 0x40; }

// A primitive drawn at the rectangle (l, t, r, b) in logical units (MM_TEXT:
// pixels). `source` is a context on a separate picture for the blits.
using Draw = std::function<void(Dc& dc, Dc& source, int l, int t, int r, int b)>;

QImage SourcePicture() {
  QImage p(40, 30, QImage::Format_RGB32);
  for (int y = 0; y < p.height(); ++y)
    for (int x = 0; x < p.width(); ++x) p.setPixel(x, y, ((x / 3 + y / 2) % 2) ? 0xFFFFFFFFu : 0xFF102030u);
  return p;
}

struct Primitive {
  const char* name;
  Draw draw;
  // False for outlines the painter draws itself, which may come out a
  // pixel different where the image's edge cuts them: only the guard is
  // checked then.
  bool exact = true;
};

std::vector<Primitive> Primitives() {
  static const QImage picture = SourcePicture();
  LogFont lf = ZeroRecord<LogFont>();
  lf.lfHeight = -14;
  lf.lfWeight = 700;
  return {
      {"PatBlt PATCOPY",
       [](Dc& dc, Dc&, int l, int t, int r, int b) {
         dc.SelectBrush(CreateSolidBrush(Rgb(200, 0, 0)));
         dc.PatBlt(l, t, r - l, b - t, PATCOPY);
       }},
      {"PatBlt reversed extents, DSTINVERT",
       [](Dc& dc, Dc&, int l, int t, int r, int b) { dc.PatBlt(r, b, l - r, t - b, DSTINVERT); }},
      {"PatBlt PATINVERT",
       [](Dc& dc, Dc&, int l, int t, int r, int b) {
         dc.SelectBrush(CreateSolidBrush(Rgb(0, 90, 255)));
         dc.PatBlt(l, t, r - l, b - t, PATINVERT);
       }},
      {"BitBlt SRCCOPY",
       [](Dc& dc, Dc& src, int l, int t, int r, int b) { dc.BitBlt(l, t, r - l, b - t, src, 1, 2, SRCCOPY); }},
      {"StretchBlt SRCAND, scaled",
       [](Dc& dc, Dc& src, int l, int t, int r, int b) {
         dc.StretchBlt(l, t, r - l, b - t, src, 0, 0, 40, 30, SRCAND);
       }},
      {"StretchBlt picture mirrored",
       [](Dc& dc, Dc&, int l, int t, int r, int b) {
         dc.StretchBlt(r - 1, t, -(r - l), b - t, picture, 0, 0, 40, 30, NOTSRCCOPY);
       }},
      {"StretchBlt picture, source larger than the picture",
       [](Dc& dc, Dc&, int l, int t, int r, int b) {
         dc.StretchBlt(l, t, r - l, b - t, picture, -5, -5, 60, 50, SRCCOPY);
       }},
      {"LineTo across and down",
       [](Dc& dc, Dc&, int l, int t, int r, int b) {
         dc.SelectPen(CreatePen(PS_SOLID, 0, Rgb(0, 0, 0)));
         dc.MoveTo(l, t);
         dc.LineTo(r, t);
         dc.LineTo(r, b);
         dc.MoveTo(l, b);
         dc.LineTo(l, t);
       }},
      {"LineTo diagonal, NOT and wide",
       [](Dc& dc, Dc&, int l, int t, int r, int b) {
         dc.SetROP2(R2_NOT);
         dc.MoveTo(l, t);
         dc.LineTo(r, b);
         dc.SetROP2(R2_COPYPEN);
         dc.SelectPen(CreatePen(PS_SOLID, 5, Rgb(0, 120, 0)));
         dc.MoveTo(r, t);
         dc.LineTo(l, b);
       }},
      {"Rectangle without a pen",
       [](Dc& dc, Dc&, int l, int t, int r, int b) {
         dc.SelectBrush(CreateSolidBrush(Rgb(0, 200, 200)));
         dc.SelectPen(GetStockPen(NULL_PEN));
         dc.Rectangle(l, t, r, b);
       }},
      {"Rectangle, Ellipse and RoundRect with a pen",
       [](Dc& dc, Dc&, int l, int t, int r, int b) {
         dc.SelectBrush(CreateSolidBrush(Rgb(0, 200, 200)));
         dc.Rectangle(l, t, r, b);
         dc.Ellipse(l, t, r, b);
         dc.RoundRect(l, t, r, b, 9, 7);
       },
       false},
      {"TextOut opaque, twice (drawn, then from its mask)",
       [lf](Dc& dc, Dc&, int l, int t, int, int) {
         dc.SelectFont(CreateFontIndirect(lf));
         dc.SetBkMode(OPAQUE);
         dc.SetBkColor(Rgb(255, 255, 0));
         for (int i = 0; i < 2; ++i) dc.TextOut(l, t, "Ogre WAVE");
       }},
      {"TextOut transparent, right and bottom aligned",
       [lf](Dc& dc, Dc&, int, int, int r, int b) {
         dc.SelectFont(CreateFontIndirect(lf));
         dc.SetBkMode(TRANSPARENT);
         dc.SetTextAlign(TA_RIGHT | TA_BOTTOM);
         for (int i = 0; i < 2; ++i) dc.TextOut(r, b, "Ogre WAVE");
       }},
      {"SetPixel at the corners",
       [](Dc& dc, Dc&, int l, int t, int r, int b) {
         for (int x : {l, r - 1})
           for (int y : {t, b - 1}) dc.SetPixel(x, y, Rgb(9, 9, 9));
       }},
  };
}

struct Place {
  const char* name;
  int l, t, r, b;
};

// Rectangles around a 24 x 16 image.
const Place kPlaces[] = {
    {"wholly left", -40, 4, -10, 12},
    {"wholly right", 30, 4, 60, 12},
    {"just right", kW, 0, kW + 20, kH},
    {"wholly above", 4, -30, 20, -4},
    {"wholly below", 4, 20, 20, 44},
    {"just below", 0, kH, kW, kH + 9},
    {"around", -20, -20, kW + 20, kH + 20},
    {"over the left edge", -10, 3, 8, 12},
    {"over the right edge", 18, 3, 40, 12},
    {"over the top edge", 5, -8, 15, 6},
    {"over the bottom edge", 5, 10, 15, 30},
    {"over a corner", 20, 12, 50, 40},
    {"far away", 20000, 20000, 20100, 20040},
    {"far away, negative", -20100, -20040, -20000, -20000},
    {"inside", 3, 3, 20, 13},
};

// The image under test, a window into a buffer with a guard around it.
struct Guarded {
  Guarded() : buffer((kW + 2 * kGuard) * (kH + 2 * kGuard), kSentinel) {
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) buffer[Index(x, y)] = PatternAt(x, y);
    image = QImage(reinterpret_cast<uchar*>(&buffer[Index(0, 0)]), kW, kH,
                   (kW + 2 * kGuard) * static_cast<int>(sizeof(QRgb)), QImage::Format_RGB32);
  }
  static int Index(int x, int y) { return (y + kGuard) * (kW + 2 * kGuard) + x + kGuard; }
  std::vector<QRgb> buffer;
  QImage image;
};

// Runs `draw` at `place` on the guarded image and on a large one, with or
// without a clip rectangle reaching past the image.
void Check(const Primitive& p, const Place& place, bool clip) {
  SCOPED_TRACE(std::string(p.name) + ", " + place.name + (clip ? ", clipped" : ""));
  QImage sourceImage = SourcePicture();
  Dc source(&sourceImage);

  Guarded g;
  {
    Dc dc(&g.image);
    if (clip) dc.IntersectClipRect(-6, -4, kW + 9, kH + 7);
    p.draw(dc, source, place.l, place.t, place.r, place.b);
  }

  QImage big(kW + 2 * kOffset, kH + 2 * kOffset, QImage::Format_RGB32);
  big.fill(kSentinel);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) big.setPixel(x + kOffset, y + kOffset, PatternAt(x, y));
  {
    Dc dc(&big);
    dc.SetViewportOrg(kOffset, kOffset);
    if (clip) dc.IntersectClipRect(-6, -4, kW + 9, kH + 7);
    p.draw(dc, source, place.l, place.t, place.r, place.b);
  }

  int guardTouched = 0, differ = 0;
  for (int y = -kGuard; y < kH + kGuard; ++y)
    for (int x = -kGuard; x < kW + kGuard; ++x) {
      const QRgb got = g.buffer[Guarded::Index(x, y)];
      if (x < 0 || y < 0 || x >= kW || y >= kH)
        guardTouched += got != kSentinel;
      else
        differ += (got & 0xFFFFFF) != (big.pixel(x + kOffset, y + kOffset) & 0xFFFFFF);
    }
  EXPECT_EQ(guardTouched, 0) << "pixels written outside the image";
  if (p.exact) {
    EXPECT_EQ(differ, 0) << "pixels inside differ from the uncut drawing";
  }
}

TEST(DcClipping, EveryPrimitiveKeepsToTheImage) {
  for (const Primitive& p : Primitives())
    for (const Place& place : kPlaces)
      for (bool clip : {false, true}) Check(p, place, clip);
}

// A blit within one image whose source or destination lies partly or wholly
// outside it copies only what lies inside.
TEST(DcClipping, BlitWithinOneImageStaysInside) {
  for (const Place& place : kPlaces) {
    SCOPED_TRACE(place.name);
    Guarded g;
    {
      Dc dc(&g.image);
      const int w = place.r - place.l, h = place.b - place.t;
      dc.BitBlt(place.l, place.t, w, h, dc, 2, 1, SRCCOPY);
      dc.BitBlt(3, 2, w, h, dc, place.l, place.t, SRCCOPY);
      dc.StretchBlt(place.l, place.t, w, h, dc, place.r, place.b, -w, -h, SRCINVERT);
    }
    int guardTouched = 0;
    for (int y = -kGuard; y < kH + kGuard; ++y)
      for (int x = -kGuard; x < kW + kGuard; ++x)
        if (x < 0 || y < 0 || x >= kW || y >= kH) guardTouched += g.buffer[Guarded::Index(x, y)] != kSentinel;
    EXPECT_EQ(guardTouched, 0);
  }
  // Where the source lies outside the image the destination stays as it
  // was, as in a blit from another picture; inside, the pixels are copied.
  Guarded g;
  {
    Dc dc(&g.image);
    dc.BitBlt(4, 2, 12, 10, dc, -6, -4, SRCCOPY);
  }
  for (int y = 2; y < 12; ++y)
    for (int x = 4; x < 16; ++x) {
      const int sx = x - 10, sy = y - 6;
      const QRgb expected = sx >= 0 && sy >= 0 ? PatternAt(sx, sy) : PatternAt(x, y);
      ASSERT_EQ(g.buffer[Guarded::Index(x, y)], expected) << x << "," << y;
    }
}

}  // namespace
}  // namespace orv
