#include "platform/pagesurface.h"

namespace orv {

PageSurface::PageSurface(int width, int height, int logPixelsX, int logPixelsY)
    : image_(width > 0 && height > 0 ? QImage(width, height, QImage::Format_RGB32) : QImage()),
      dc_(&image_, logPixelsX, logPixelsY) {}

}  // namespace orv
