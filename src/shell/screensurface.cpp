/*
 * Gathers invalid areas into one rectangle and repaints it on request. Resize and Invalidate mark
 * areas and may clear them to white; Flush has PaintCanvas draw the marked part and drops the
 * mark.
 */
#include "shell/screensurface.h"

#include <QPainter>
#include <algorithm>
#include <utility>

#include "editor/pagebitmap.h"
#include "platform/dc.h"

namespace orv {

void ScreenSurface::Resize(int width, int height) {
  width = std::max(0, width);
  height = std::max(0, height);
  if (width == width_ && height == height_ && !image_.isNull()) return;
  width_ = width;
  height_ = height;
  // At least 1 x 1, so that a window of no size still has an image to draw into.
  image_ = QImage(std::max(1, width_), std::max(1, height_), QImage::Format_RGB32);
  image_.fill(Qt::white);
  Invalidate(nullptr, false);
}

void ScreenSurface::Invalidate(const Rect16* rect, bool erase) {
  Rect16 r = rect ? *rect : Rect16{0, 0, static_cast<i16>(width_), static_cast<i16>(height_)};
  // Corners may come in either order; the union below needs them sorted.
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  if (erase && !image_.isNull()) {
    QPainter p(&image_);
    p.fillRect(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top), Qt::white);
  }
  if (!hasPending_) {
    pending_ = r;
    hasPending_ = true;
  } else {
    // One bounding box is kept: 0..10 and 50..60 become 0..60, the gap included.
    pending_.left = std::min(pending_.left, r.left);
    pending_.top = std::min(pending_.top, r.top);
    pending_.right = std::max(pending_.right, r.right);
    pending_.bottom = std::max(pending_.bottom, r.bottom);
  }
}

bool ScreenSurface::Flush() {
  if (!hasPending_) return false;
  hasPending_ = false;
  if (image_.isNull()) return false;
  Dc screen(&image_);
  PaintCanvas(ed_, screen, pending_);
  screen.Flush();
  return true;
}

}  // namespace orv
