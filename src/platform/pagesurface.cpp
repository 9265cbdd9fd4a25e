#include "platform/pagesurface.h"

#include <sys/mman.h>
#include <cstdint>

namespace orv {

namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;

struct Mapping {
  void* base;
  std::size_t length;
};

void Unmap(void* info) {
  auto* m = static_cast<Mapping*>(info);
  munmap(m->base, m->length);
  delete m;
}

// The page's pixels in memory of their own, on huge pages where the system
// offers them: a page bitmap is several megabytes that are all written at
// once, and touching them page by page costs more than drawing the page.
// A null image when such memory cannot be had (the caller then takes an
// ordinary one).
QImage PageImage(int width, int height) {
  const qsizetype stride = qsizetype(width) * 4;
  const std::size_t bytes = std::size_t(stride) * std::size_t(height);
  if (bytes < kHugePage) return QImage();
  const std::size_t length = bytes + kHugePage;
  void* base = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (base == MAP_FAILED) return QImage();
  auto aligned = (reinterpret_cast<std::uintptr_t>(base) + kHugePage - 1) & ~(kHugePage - 1);
  auto* data = reinterpret_cast<uchar*>(aligned);
  madvise(data, bytes, MADV_HUGEPAGE);
  auto* mapping = new Mapping{base, length};
  QImage image(data, width, height, stride, QImage::Format_RGB32, Unmap, mapping);
  if (image.isNull()) Unmap(mapping);
  return image;
}

QImage NewPage(int width, int height) {
  if (width <= 0 || height <= 0) return QImage();
  QImage image = PageImage(width, height);
  return image.isNull() ? QImage(width, height, QImage::Format_RGB32) : image;
}

}  // namespace

PageSurface::PageSurface(int width, int height, int logPixelsX, int logPixelsY)
    : image_(NewPage(width, height)), dc_(&image_, logPixelsX, logPixelsY) {}

}  // namespace orv
