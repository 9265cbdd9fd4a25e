/*
 * Keeps an image of the canvas up to date from marks collected between repaints. Marked areas join
 * into one pending rectangle, which Flush repaints either through PaintCanvas or by copying from a
 * backing image. For the second way a separate list of stale areas says what of the backing must
 * be drawn again, so erasing feedback costs only a copy. FollowView has to run before DrawBacking,
 * because it fits the backing to the view and adds the areas that scrolling uncovers.
 */
#include "shell/screensurface.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <utility>

#include "canvas/canvasdc.h"
#include "diagram/rects.h"
#include "editor/drawcontext.h"
#include "editor/editor.h"
#include "editor/pagebitmap.h"
#include "render/redraw.h"

namespace orv {

void DeviceScaleOf(double ratio, int* num, int* den) {
  // Counts in quarters: 1.5 gives 6, reduced to 3/2, and 1.1 gives 4, so 1/1. A ratio that rounds
  // to no quarter at all is taken as 1.
  int n = static_cast<int>(std::lround(ratio * 4));
  if (n < 1) n = 4;
  const int g = std::gcd(n, 4);
  *num = n / g;
  *den = 4 / g;
}

int ScreenSurface::Down(int v) const {
  // Uses floor and not a plain cast because margin coordinates are negative: -3 at 5/4 is -3.75,
  // which goes to -4 here and to -3 in Up.
  return static_cast<int>(std::floor(double(v) * scaleNum_ / scaleDen_));
}

int ScreenSurface::Up(int v) const {
  return static_cast<int>(std::ceil(double(v) * scaleNum_ / scaleDen_));
}

void ScreenSurface::Resize(int width, int height, double ratio) {
  width = std::max(0, width);
  height = std::max(0, height);
  int num, den;
  DeviceScaleOf(ratio, &num, &den);
  // The image keeps its content when the size and the reduced scale are the same, so going from
  // ratio 1 to 1.1 changes nothing.
  if (width == width_ && height == height_ && num == scaleNum_ && den == scaleDen_ && !image_.isNull()) return;
  width_ = width;
  height_ = height;
  scaleNum_ = num;
  scaleDen_ = den;
  ratio_ = double(num) / den;
  image_ = QImage(std::max(1, Up(width_)), std::max(1, Up(height_)), QImage::Format_RGB32);
  image_.fill(Qt::white);
  backing_ = QImage();
  backingValid_ = false;
  Invalidate(nullptr, false);
}

bool ScreenSurface::DrawsDiagram() const {
  const int zoom = ViewZoom(ed_.view);
  return scaleNum_ != scaleDen_ || (zoom != 100 && zoom != 50);
}

// Grows the area to the box around both. The first mark replaces the area, so that a rectangle
// left from an earlier repaint is not joined in. Corners must be in order, which the callers see
// to.
void ScreenSurface::Mark(Rect16& area, bool& has, const Rect16& r) {
  if (!has) {
    area = r;
    has = true;
    return;
  }
  area.left = std::min(area.left, r.left);
  area.top = std::min(area.top, r.top);
  area.right = std::max(area.right, r.right);
  area.bottom = std::max(area.bottom, r.bottom);
}

void ScreenSurface::Stale(const Rect16& given) {
  Rect16 r = given;
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  if (r.left == r.right || r.top == r.bottom) return;
  // An area already covered adds nothing. Partial overlaps may stay in the list, since DrawBacking
  // cuts them apart.
  for (const Rect16& s : stale_)
    if (s.left <= r.left && s.top <= r.top && s.right >= r.right && s.bottom >= r.bottom) return;
  stale_.push_back(r);
  if (stale_.size() <= kMaxStale) return;
  Rect16 all = stale_.front();
  bool has = true;
  for (const Rect16& s : stale_) Mark(all, has, s);
  stale_.assign(1, all);
}

void ScreenSurface::AllStale() {
  stale_.assign(1, Rect16{static_cast<i16>(-kMargin), static_cast<i16>(-kMargin), static_cast<i16>(width_ + kMargin),
                          static_cast<i16>(height_ + kMargin)});
}

void ScreenSurface::Invalidate(const Rect16* rect, bool erase) {
  Rect16 r = rect ? *rect : Rect16{0, 0, static_cast<i16>(width_), static_cast<i16>(height_)};
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  if (erase && !image_.isNull()) {
    QPainter p(&image_);
    p.fillRect(QRectF(r.left, r.top, r.right - r.left, r.bottom - r.top), Qt::white);
  }
  Mark(pending_, hasPending_, r);
  // The page bitmap's way of painting uses no backing, so nothing is noted as stale for it.
  if (!DrawsDiagram()) return;
  if (rect)
    Stale(r);
  else
    AllStale();
}

// Leaves the stale list alone when the backing is in use, so that Flush only copies the pixels
// back without drawing the diagram there.
void ScreenSurface::Restore(const Rect16& rect) {
  if (!DrawsDiagram()) {
    Invalidate(&rect, false);
    return;
  }
  Rect16 r = rect;
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  Mark(pending_, hasPending_, r);
}

void ScreenSurface::Scrolled() {
  if (!DrawsDiagram()) {
    Invalidate(nullptr, false);
    return;
  }
  // The backing follows the scroll position at the next repaint, drawing
  // only what comes into view; an area still to be drawn again was marked
  // at the old position, so then all of it is.
  const Rect16 all{0, 0, static_cast<i16>(width_), static_cast<i16>(height_)};
  Mark(pending_, hasPending_, all);
  if (!stale_.empty()) AllStale();
}

void ScreenSurface::PageAreasDrawn(const std::vector<Rect16>& areas) {
  if (!DrawsDiagram()) {
    Invalidate(nullptr, false);
    return;
  }
  for (const Rect16& twips : areas) {
    const Rect16 r = InflateDevice(DeviceRectOf(ed_, twips), 2);
    // Only what the backing holds, the margin around the canvas included.
    if (r.right <= -kMargin || r.bottom <= -kMargin || r.left >= width_ + kMargin || r.top >= height_ + kMargin)
      continue;
    // Parts lying in the margin still count, because scrolling can bring them into view without
    // drawing them again.
    const Rect16 held{std::max<i16>(r.left, -kMargin), std::max<i16>(r.top, -kMargin),
                      std::min<i16>(r.right, static_cast<i16>(width_ + kMargin)),
                      std::min<i16>(r.bottom, static_cast<i16>(height_ + kMargin))};
    Invalidate(&held, false);
  }
}

void ScreenSurface::FollowView() {
  const int zoom = ViewZoom(ed_.view);
  const Point scroll{ed_.view.nScrollX, ed_.view.nScrollY};
  const int m = kMargin;
  const QSize size(Up(width_ + 2 * m), Up(height_ + 2 * m));
  if (backing_.size() != size) {
    backing_ = QImage(size, QImage::Format_RGB32);
    backingValid_ = false;
  }
  if (!backingValid_ || zoom != backingZoom_) {
    AllStale();
  } else if (scroll != backingScroll_) {
    // What stays in the backing moves by the scroll step; what comes in is
    // drawn, with the margin beside it (where the old edge lay).
    const int dx = backingScroll_.x - scroll.x, dy = backingScroll_.y - scroll.y;
    // Only a step that is whole in image pixels can be moved: at 5/4 a step of 4 is exactly 5, but
    // 3 is 3.75, and then everything is drawn again.
    const int pdx = Down(dx), pdy = Down(dy);
    const bool exact = Down(dx) == Up(dx) && Down(dy) == Up(dy);
    if (!exact || std::abs(dx) >= width_ || std::abs(dy) >= height_) {
      AllStale();
    } else {
      const int w = backing_.width(), h = backing_.height();
      const qsizetype stride = backing_.bytesPerLine();
      uchar* bits = backing_.bits();
      const int rows = h - std::abs(pdy), cols = w - std::abs(pdx);
      const int srcX = std::max(0, -pdx), dstX = std::max(0, pdx);
      for (int k = 0; k < rows; ++k) {
        const int y = pdy > 0 ? rows - 1 - k : k;  // rows moving down go from the bottom
        // Source and target overlap within one row when the scroll is purely horizontal, which
        // memmove allows and memcpy does not.
        std::memmove(bits + (y + std::max(0, pdy)) * stride + dstX * 4, bits + (y + std::max(0, -pdy)) * stride + srcX * 4,
                     static_cast<std::size_t>(cols) * 4);
      }
      auto strip = [&](int l, int t, int r, int b) {
        Stale(Rect16{static_cast<i16>(l), static_cast<i16>(t), static_cast<i16>(r), static_cast<i16>(b)});
      };
      if (dx > 0) strip(-m, -m, dx + m, height_ + m);
      // Scrolling right by 40 on a canvas 800 wide makes dx -40, and the old outer edge at 816
      // lands at 776. The strip runs from 744 to 816, so it also covers 32 pixels before that
      // edge.
      if (dx < 0) strip(width_ + dx - m, -m, width_ + m, height_ + m);
      if (dy > 0) strip(-m, -m, width_ + m, dy + m);
      if (dy < 0) strip(-m, height_ + dy - m, width_ + m, height_ + m);
    }
  }
  backingValid_ = true;
  backingZoom_ = zoom;
  backingScroll_ = scroll;
}

void ScreenSurface::DrawBacking() {
  const int m = kMargin;
  // The stale areas within the backing, as pieces that do not overlap (in
  // the backing's own pixels, its corner at the margin's outer corner).
  std::vector<Rect16> pieces;
  for (const Rect16& s : stale_) {
    // Shifts by the margin and clips to the backing: canvas x 744 becomes 760.
    std::vector<Rect16> own{Rect16{static_cast<i16>(std::max(s.left + m, 0)), static_cast<i16>(std::max(s.top + m, 0)),
                                   static_cast<i16>(std::min(s.right + m, width_ + 2 * m)),
                                   static_cast<i16>(std::min(s.bottom + m, height_ + 2 * m))}};
    if (own[0].left >= own[0].right || own[0].top >= own[0].bottom) continue;
    for (const Rect16& p : pieces) own = SubtractRect(own, p);
    pieces.insert(pieces.end(), own.begin(), own.end());
  }
  stale_.clear();
  if (pieces.empty()) return;
  Dc dc(&backing_, kScreenDpi, kScreenDpi);
  dc.SetDeviceScale(scaleNum_, scaleDen_);
  dc.SetPartOfLarger(true);
  SetMapping(ed_, dc);
  // Canvas pixel (0, 0) lies at the margin's inner corner.
  dc.SetViewportOrg(m, m);
  DrawContext ctx(ed_, dc, DrawPurpose::Screen);
  ctx.dpi = kScreenDpi * scaleNum_ / scaleDen_;
  ctx.zoom = ctx.canvasZoom = ViewZoom(ed_.view);
  ctx.canvasScroll = Point{ed_.view.nScrollX, ed_.view.nScrollY};
  DrawDiagramPieces(ctx, pieces, true);
  dc.Flush();
}

bool ScreenSurface::Flush() {
  if (!hasPending_) return false;
  hasPending_ = false;
  if (image_.isNull()) return false;
  if (!DrawsDiagram()) {
    // Changes marked in this mode never reached the stale list, so the backing may be out of date.
    // Declaring it invalid makes FollowView have all of it drawn when it is next used.
    backingValid_ = false;
    stale_.clear();
    Dc screen(&image_);
    PaintCanvas(ed_, screen, pending_);
    screen.Flush();
    return true;
  }
  FollowView();
  DrawBacking();
  // The marked area grown by 2 pixels, as the page bitmap's paint grows
  // it, copied from the backing.
  const int x0 = std::max(0, Down(pending_.left - 2)), y0 = std::max(0, Down(pending_.top - 2));
  const int x1 = std::min(image_.width(), Up(pending_.right + 2));
  const int y1 = std::min(image_.height(), Up(pending_.bottom + 2));
  // The margin of 16 is a whole number of image pixels at any scale in quarters (20 at 5/4), so
  // the copy is never off by a fraction.
  const int m = Down(kMargin);
  // An area wholly beside the image gives x1 below x0; the clamp to 0 keeps the byte count from
  // wrapping to a huge unsigned number.
  for (int y = y0; y < y1; ++y)
    std::memcpy(image_.scanLine(y) + qsizetype(x0) * 4, backing_.constScanLine(y + m) + qsizetype(x0 + m) * 4,
                static_cast<std::size_t>(std::max(0, x1 - x0)) * 4);
  return true;
}

}  // namespace orv
