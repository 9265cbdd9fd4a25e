// The rulers on a scaled screen: drawn at its resolution, not as 2 x 2
// copies of their pixels at ratio 1, their ticks and numbers where the
// ticks lie in the page's twips. At ratio 1 they keep the pixels of the
// 96-dpi screen.
#include "shell/ruler.h"
#include "shellfixture.h"

namespace orv::test {
namespace {

bool Dark(const QImage& img, int x, int y) { return qGray(img.pixel(x, y)) < 128; }

// The 2 x 2 blocks (from even places) of `img` within [x0, x1) x [y0, y1)
// that are not four equal pixels: none in an image enlarged from half its
// size.
int MixedBlocks(const QImage& img, int x0, int y0, int x1, int y1) {
  int mixed = 0;
  for (int y = y0 & ~1; y + 1 < y1; y += 2)
    for (int x = x0 & ~1; x + 1 < x1; x += 2) {
      const QRgb a = img.pixel(x, y);
      mixed += img.pixel(x + 1, y) != a || img.pixel(x, y + 1) != a || img.pixel(x + 1, y + 1) != a;
    }
  return mixed;
}
int MixedBlocks(const QImage& img) { return MixedBlocks(img, 0, 0, img.width(), img.height()); }

// Twips at `ppi` pixels per inch, rounded.
int At(int twips, int ppi) { return (twips * ppi + 720) / 1440; }

// The ruler `lengthPx` pixels long at `ratio`, checked against its ticks:
// each one a line one screen pixel thin at its place in twips, as long as
// its length says, and each whole inch numbered just before its tick, from
// the frame's edge.
void ExpectRulerDrawsItsTicks(const Editor& ed, bool horizontal, int lengthPx, int ratio, const std::string& what) {
  SCOPED_TRACE(what + (horizontal ? " horizontal" : " vertical") + " at ratio " + std::to_string(ratio));
  const int w = horizontal ? lengthPx : 25, h = horizontal ? 25 : lengthPx;
  const QImage img = RulerImage(ed, w, h, horizontal, ratio);
  ASSERT_EQ(img.size(), QSize(w * ratio, h * ratio));
  EXPECT_EQ(img.devicePixelRatio(), ratio);
  // Along the ruler (a) and across it (b).
  auto dark = [&](int a, int b) { return horizontal ? Dark(img, a, b) : Dark(img, b, a); };
  const int ppi = 96 * ratio;
  const std::vector<RulerTick> ticks = RulerTicks(ed, horizontal, lengthPx);
  ASSERT_GT(ticks.size(), 20u);
  int numbered = 0;
  const int across = (horizontal ? h : w) * ratio, frame = lengthPx * ratio - 1;
  const int beyondShort = At(150, ppi) + 1;
  // Where a number stands: up to 20 pixels before its tick.
  auto byNumber = [&](int a) {
    for (const RulerTick& t : ticks)
      if (!t.label.empty() && a < At(t.pos, ppi) && a + 20 * ratio >= At(t.pos, ppi)) return true;
    return false;
  };
  for (const RulerTick& t : ticks) {
    const int a = At(t.pos, ppi), length = At(t.length, ppi);
    if (a == 0 || a + 1 >= frame) continue;  // on the frame
    for (int b = 1; b < length; ++b) {
      ASSERT_TRUE(dark(a, b)) << "tick at " << t.pos << " twips, " << b << " in";
      if (!byNumber(a + 1)) ASSERT_FALSE(dark(a + 1, b)) << "tick at " << t.pos << " twips is thicker than a pixel";
    }
    if (length + 1 < across - 1 && !byNumber(a))
      ASSERT_FALSE(dark(a, length + 1)) << "tick at " << t.pos << " twips is too long";
    if (t.label.empty()) continue;
    // The number: ink within the ten pixels before the tick (above it on
    // the vertical ruler), beyond the short ticks there; none after it.
    int ink = 0, after = 0;
    for (int b = beyondShort; b < across - 1; ++b)
      for (int d = 1; d <= 10 * ratio; ++d) {
        ink += dark(a - d, b);
        if (a + d < frame) after += dark(a + d, b);
      }
    EXPECT_GT(ink, 4 * ratio * ratio) << "no number before the inch tick at " << t.pos;
    EXPECT_EQ(after, 0) << "ink after the inch tick at " << t.pos;
    ++numbered;
  }
  EXPECT_GT(numbered, 0);
  // The frame: the outer edges one screen pixel, light gray inside.
  EXPECT_TRUE(Dark(img, 0, img.height() / 2) && Dark(img, img.width() - 1, img.height() / 2));
  EXPECT_TRUE(Dark(img, img.width() / 2, 0) && Dark(img, img.width() / 2, img.height() - 1));
  EXPECT_EQ(horizontal ? img.pixel(img.width() - 3, img.height() - 2) : img.pixel(img.width() - 2, img.height() - 3),
            qRgb(192, 192, 192));
}

struct Zoom {
  const char* name;
  i16 viewMode, zoom, scroll;
};
constexpr Zoom kZooms[] = {{"100 %", 0, 100, 0}, {"100 % scrolled", 0, 100, 120}, {"50 %", 1, 100, 0},
                           {"150 % scrolled", 0, 150, 37}, {"200 %", 0, 200, 0}};

TEST(ScaledRuler, TicksAndNumbersLieAtTheirTwipsAtRatiosOneAndTwo) {
  TestEditor t;
  for (const Zoom& z : kZooms) {
    t.ed.view.nViewMode = z.viewMode;
    t.ed.view.nZoom = z.zoom;
    t.ed.view.nScrollX = t.ed.view.nScrollY = z.scroll;
    for (bool horizontal : {true, false})
      for (int ratio : {1, 2}) ExpectRulerDrawsItsTicks(t.ed, horizontal, 500, ratio, z.name);
  }
}

TEST(ScaledRuler, AtRatioTwoItIsNotTheRulerOfRatioOneEnlarged) {
  TestEditor t;
  for (bool horizontal : {true, false}) {
    SCOPED_TRACE(horizontal ? "horizontal" : "vertical");
    const int w = horizontal ? 500 : 25, h = horizontal ? 25 : 500;
    const QImage coarse = RulerImage(t.ed, w, h, horizontal, 1.0), fine = RulerImage(t.ed, w, h, horizontal, 2.0);
    EXPECT_FALSE(fine == coarse.scaled(2 * w, 2 * h, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    // Every tick and the frame are one screen pixel thin, and the numbers
    // are drawn at the finer pixels too.
    EXPECT_GT(MixedBlocks(fine), 100);
    // The number "1", before the tick of the first inch (192 screen pixels).
    const int mixedInNumber = horizontal ? MixedBlocks(fine, 192 - 24, 16, 192, 48)
                                         : MixedBlocks(fine, 2, 192 - 40, 42, 190);
    EXPECT_GT(mixedInNumber, 3);
  }
}

}  // namespace
}  // namespace orv::test
