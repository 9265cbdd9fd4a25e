// The canvas's screen surface: an image of the canvas's client size that
// window contexts draw into (drag feedback) and that is repainted from the
// page bitmap where it was marked invalid. The canvas window shows it; tests
// read its pixels.
#pragma once

#include <QImage>

#include "platform/types.h"

namespace orv {

struct Editor;

class ScreenSurface {
 public:
  explicit ScreenSurface(Editor& ed) : ed_(ed) {}

  // Makes the surface `width` x `height` pixels (white, all invalid) when
  // its size changes.
  void Resize(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }
  QImage* Image() { return &image_; }

  // Marks an area (device pixels; nullptr = all) for repainting; with
  // erase it is cleared to white at once.
  void Invalidate(const Rect16* rect, bool erase);
  // Repaints the marked area from the page bitmap. False when nothing was
  // marked.
  bool Flush();
  bool HasInvalid() const { return hasPending_; }
  // The marked area (device pixels, corners in order); empty when none.
  Rect16 Invalid() const { return hasPending_ ? pending_ : Rect16{}; }

 private:
  Editor& ed_;
  QImage image_;
  int width_ = 0, height_ = 0;
  Rect16 pending_{};
  bool hasPending_ = false;
};

}  // namespace orv
