// Drawing calls recorded by one context and made again by others over the
// same pixels, each clipped to a band of rows: the pixels are those the
// calls set when made directly, and the recording context answers as it
// would have.
#include <gtest/gtest.h>

#include <QImage>
#include <cstring>
#include <string>
#include <vector>

#include "platform/dc.h"

namespace orv {
namespace {

// Draw turns a seed into sixty pseudo-random drawing steps and gathers what each call answers.
// CompareBanded runs it twice with the same seed, once on a context that draws and once on one
// that records, and checks that the answers agree and that recording left the image alone. It then
// replays the record band by band into that image and compares every pixel. The comparison rests
// on the seed carrying the whole state of the generator, so equal seeds make equal calls. A last
// test covers a record spoilt by reading a pixel.
int NextBelow(unsigned& seed, int n) {
  seed = seed * 1103515245u + 12345u;
  return static_cast<int>((seed >> 16) % static_cast<unsigned>(n));
}

// White except where x + y is a multiple of 3, so a shifted or mirrored copy shows: at (10, 2) the
// sum is 12 and the colour is (400 % 256, 100, 200) = (144, 100, 200).
QImage TestPicture(int w, int h) {
  QImage picture(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) picture.setPixel(x, y, (x + y) % 3 ? 0xFFFFFFFFu : qRgb(40 * x % 256, 50 * y % 256, 200));
  return picture;
}

// What a sequence of drawing calls answered, to compare the recording
// context with one that draws.
struct Answers {
  std::vector<long long> values;
  bool operator==(const Answers&) const = default;
};

// A random drawing of every kind of call, mapped as `twips` says, with
// clip rectangles and regions now and then.
void Draw(Dc& dc, unsigned seed, bool twips, Answers& answers) {
  // The seed came in by value, so stepping it here leaves the caller's seed as it was for the
  // second run.
  auto next = [&seed](int n) { return NextBelow(seed, n); };
  // These pictures die when Draw returns, but the replay comes later, so a record has to keep
  // their pixels alive by itself.
  const QImage small = TestPicture(7, 5), large = TestPicture(40, 30);
  const RasterOp rops[] = {SRCCOPY, SRCAND, SRCPAINT, NOTSRCERASE, SRCINVERT};
  if (twips) {
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(1440, 1440);
    dc.SetViewportExt(96, -96);
  }
  // With 1440 units to 96 pixels a pixel is 15 units, and the negative viewport extent turns y
  // upward: pixel (10, 20) is given as (150, -300), which maps back to 150 * 96 / 1440 = 10 and
  // -300 * -96 / 1440 = 20.
  const int k = twips ? 15 : 1, sy = twips ? -1 : 1;
  // Saved after the mapping is set, so that going back to level 1 later drops the clips but keeps
  // the mapping.
  dc.SaveDC();
  auto X = [&](int v) { return v * k; };
  auto Y = [&](int v) { return v * k * sy; };
  for (int n = 0; n < 60; ++n) {
    const int x = next(260), y = next(220);
    switch (next(12)) {
      case 0: {
        dc.SetROP2(next(4) ? R2_COPYPEN : R2_XORPEN);
        const int styles[] = {PS_SOLID, PS_DOT, PS_DASH, PS_NULL};
        dc.SelectPen(CreatePen(styles[next(4)], next(3) ? 0 : X(1 + next(9)), Rgb(next(256), 0, 90)));
        dc.SetBkMode(next(2) ? OPAQUE : TRANSPARENT);
        dc.MoveTo(X(x), Y(y));
        // Each coordinate keeps its start value half the time, which gives many upright and level
        // lines, and now and then one of no length.
        answers.values.push_back(dc.LineTo(next(2) ? X(x) : X(next(260)), next(2) ? Y(y) : Y(next(220))));
        // Put back so that the shapes of later steps are not drawn with XOR.
        dc.SetROP2(R2_COPYPEN);
        break;
      }
      case 1:
        answers.values.push_back(dc.LineTo(X(x), Y(y)));  // from wherever the last left it, slanted
        break;
      case 2:
        dc.SelectPen(CreatePen(PS_SOLID, X(next(4)), Rgb(0, next(256), 0)));
        dc.SelectBrush(next(3) ? LogBrush{BS_SOLID, Rgb(next(256), 200, 0)} : GetStockBrush(NULL_BRUSH));
        if (next(2))
          answers.values.push_back(dc.Rectangle(X(x), Y(y), X(x + 2 + next(60)), Y(y + 2 + next(40))));
        else
          answers.values.push_back(dc.Ellipse(X(x), Y(y), X(x + 2 + next(60)), Y(y + 2 + next(40))));
        break;
      case 3:
        // Both corner extents go through X, not Y, and so stay positive when y points up.
        answers.values.push_back(
            dc.RoundRect(X(x), Y(y), X(x + 4 + next(60)), Y(y + 4 + next(40)), X(2 + next(20)), X(2 + next(20))));
        break;
      case 4: {
        const Point points[] = {{X(x), Y(y)}, {X(x + next(50)), Y(y + next(40))}, {X(x - next(30)), Y(y + next(60))}};
        // The count runs from 1 to 3, so a lone point and a two-point polygon are drawn too.
        answers.values.push_back(dc.Polygon(points, 1 + next(3)));
        break;
      }
      case 5:
        dc.SelectPen(CreatePen(PS_SOLID, X(next(3)), Rgb(0, 0, next(256))));
        answers.values.push_back(dc.Arc(X(x), Y(y), X(x + 4 + next(50)), Y(y + 4 + next(50)), X(x + next(60)),
                                        Y(y), X(x), Y(y + next(60))));
        break;
      case 6:
        dc.SelectBrush(LogBrush{BS_SOLID, Rgb(next(256), 120, 0)});
        answers.values.push_back(dc.PatBlt(X(x), Y(y), X(1 + next(70)), Y(1 + next(50)), next(2) ? PATINVERT : PATCOPY));
        break;
      case 7: {
        const QImage& picture = next(2) ? small : large;
        // Two times in three the picture keeps its own width; otherwise it is stretched to 1 to 60
        // pixels, mirrored when the sign is negative.
        const int w = next(3) ? picture.width() : (next(2) ? 1 : -1) * (1 + next(60));
        const int h = next(3) ? picture.height() : (next(2) ? 1 : -1) * (1 + next(50));
        answers.values.push_back(dc.StretchBlt(X(x), Y(y), X(w), Y(h), picture, 0, 0, picture.width(),
                                               picture.height(), rops[next(5)]));
        // A null picture: whatever this answers when drawing, it must answer when recording.
        answers.values.push_back(dc.StretchBlt(X(x), Y(y), X(4), Y(4), QImage(), 0, 0, 1, 1, SRCAND));
        break;
      }
      case 8:
        answers.values.push_back(dc.SetPixel(X(x), Y(y), Rgb(255, next(256), 0)));
        break;
      case 9: {
        LogFont lf = ZeroRecord<LogFont>();
        lf.lfHeight = static_cast<i16>(X(-8 - next(30)));
        lf.lfItalic = static_cast<u8>(next(2));
        lf.lfUnderline = static_cast<u8>(next(3) == 0);
        lf.lfWeight = static_cast<i16>(next(2) ? 700 : 400);
        std::strcpy(lf.lfFaceName, next(2) ? "DejaVu Serif" : "DejaVu Sans");
        dc.SelectFont(Font{lf, false});
        dc.SetBkMode(next(2) ? OPAQUE : TRANSPARENT);
        dc.SetBkColor(Rgb(next(256), 255, 200));
        dc.SetTextColor(Rgb(0, 0, next(256)));
        const unsigned aligns[] = {TA_LEFT | TA_TOP, TA_CENTER | TA_BASELINE, TA_RIGHT | TA_BOTTOM};
        dc.SetTextAlign(aligns[next(3)]);
        const char* texts[] = {"fjord", "Wy", "Banded text", ""};
        answers.values.push_back(dc.TextOut(X(x), Y(y), texts[next(4)]));
        answers.values.push_back(dc.GetTextExtent("fjord").cx);
        break;
      }
      case 10:
        if (next(2)) {
          // Level 1 is used up by the restore, so it is saved again for the next time. This is the
          // one step that widens the clip; the others only narrow it.
          dc.RestoreDC(1);
          dc.SaveDC();
        } else if (next(2)) {
          dc.IntersectClipRect(X(x - 40), Y(y - 40), X(x + 60 + next(100)), Y(y + 40 + next(100)));
        } else {
          std::vector<Rect16> rects;
          for (int cell = 0; cell < 4; ++cell) {
            if (next(3) == 0) continue;
            // One rectangle per cell of a 2 x 2 grid, none overlapping: in the first cell the
            // right edge is at most 59 + 1 + 69 = 129, short of 130, and the bottom at most 49 + 1
            // + 59 = 109, short of 110. Every cell may be skipped, which leaves an empty list.
            const int l = cell % 2 * 130 + next(60), t = cell / 2 * 110 + next(50);
            rects.push_back(Rect16{static_cast<i16>(l), static_cast<i16>(t), static_cast<i16>(l + 1 + next(70)),
                                   static_cast<i16>(t + 1 + next(60))});
          }
          dc.IntersectClipRects(rects);
        }
        break;
      default:
        dc.SetBkMode(OPAQUE);
        answers.values.push_back(dc.TextOut(X(x), Y(y), "Opaque"));
        break;
    }
    // Packs the position into one number, also after steps that should not move it: (150, -300)
    // becomes 14999700.
    answers.values.push_back(dc.GetCurrentPosition().x * 100000LL + dc.GetCurrentPosition().y);
  }
}

// The drawing of `seed` made directly, and recorded and then made again in
// `bands` bands of rows over the same pixels, each band by a context of its
// own clipped to its rows.
void CompareBanded(unsigned seed, bool twips, int scale, int bands) {
  const int w = 260 * scale, h = 220 * scale;
  QImage direct(w, h, QImage::Format_RGB32), banded(w, h, QImage::Format_RGB32);
  direct.fill(Qt::white);
  banded.fill(Qt::white);
  Answers drawn, recorded;
  {
    Dc dc(&direct);
    dc.SetDeviceScale(scale, 1);
    Draw(dc, seed, twips, drawn);
  }
  DrawingRecord record;
  Dc recording(&banded);
  recording.SetDeviceScale(scale, 1);
  recording.RecordInto(&record);
  Draw(recording, seed, twips, recorded);
  recording.RecordInto(nullptr);
  EXPECT_EQ(drawn, recorded) << "seed " << seed;
  ASSERT_TRUE(record.Complete());
  QImage untouched(w, h, QImage::Format_RGB32);
  untouched.fill(Qt::white);
  // Flushed before the comparison, so that pixels still held back would be seen.
  recording.Flush();
  ASSERT_TRUE(banded == untouched) << "a recording context set pixels, seed " << seed;
  // Taken once, before the loop: bits() may detach the image, and every band must write into the
  // same buffer.
  uchar* pixels = banded.bits();
  for (int b = 0; b < bands; ++b) {
    // Each band starts where the one before ends, without gap or overlap: 220 rows in 7 bands
    // split at 0, 31, 62, 94 and so on to 220.
    const int top = h * b / bands, bottom = h * (b + 1) / bands;
    QImage rows(pixels, w, h, banded.bytesPerLine(), QImage::Format_RGB32);
    Dc band(&rows);
    band.CopyStateFrom(recording);
    // Cleared after the state is copied, so no clip left from the end of the drawing cuts the
    // replay, and before the band's own clip is set, which it would otherwise remove.
    band.ClearClip();
    band.IntersectDeviceClipRect(0, top, w, bottom);
    band.Replay(record, top, bottom);
  }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      ASSERT_EQ(banded.pixel(x, y), direct.pixel(x, y))
          << "seed " << seed << (twips ? " twips" : "") << " scale " << scale << ", " << bands << " bands, at " << x
          << "," << y;
}

TEST(DrawingRecord, ReplayedInBandsIsTheDrawingMadeDirectly) {
  // Odd seeds draw in pixels, even ones in twips; a single band tests the replay without any
  // seams.
  for (unsigned seed = 1; seed <= 60; ++seed)
    for (int bands : {1, 3, 7}) CompareBanded(seed, seed % 2 == 0, 1, bands);
}

TEST(DrawingRecord, ReplayedInBandsUnderADeviceScaleIsTheDrawingMadeDirectly) {
  for (unsigned seed = 100; seed <= 120; ++seed) CompareBanded(seed, seed % 2 == 0, 2, 5);
}

// Reading pixels while recording (they are not there yet) makes the record
// one that does not stand for the drawing.
TEST(DrawingRecord, ReadingPixelsLeavesTheRecordIncomplete) {
  QImage image(40, 40, QImage::Format_RGB32);
  image.fill(Qt::white);
  DrawingRecord record;
  Dc dc(&image);
  dc.RecordInto(&record);
  dc.LineTo(30, 30);
  EXPECT_TRUE(record.Complete());
  EXPECT_EQ(dc.GetPixel(3, 3), CLR_INVALID);
  dc.RecordInto(nullptr);
  // Only the line is recorded; the failed read adds no entry but still spoils the record, which
  // ends up finished yet not complete.
  EXPECT_EQ(record.Size(), 1u);
  EXPECT_TRUE(record.Finished());
  EXPECT_FALSE(record.Complete());
}

}  // namespace
}  // namespace orv
