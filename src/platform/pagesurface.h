// The page bitmap: an RGB32 image of the whole page at 100 % with the
// context that draws into it (the program's hPageBitmap and hPageDC).
#pragma once

#include <QImage>

#include "platform/dc.h"

namespace orv {

class PageSurface {
 public:
  // An image of width x height pixels at the given pixels per inch; check
  // ok() (a huge size may not be allocated).
  PageSurface(int width, int height, int logPixelsX = 96, int logPixelsY = 96);
  PageSurface(const PageSurface&) = delete;
  PageSurface& operator=(const PageSurface&) = delete;

  bool ok() const { return !image_.isNull(); }
  Dc& dc() { return dc_; }
  // The pixels, with any drawing in progress finished; copy them from here.
  const QImage& image() {
    dc_.Flush();
    return image_;
  }
  int width() const { return image_.width(); }
  int height() const { return image_.height(); }

 private:
  QImage image_;
  Dc dc_;
};

}  // namespace orv
