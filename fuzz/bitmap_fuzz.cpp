// The bitmap file reader on arbitrary bytes: any file gives a picture of the
// size it reports, or one error number, and never reads outside the bytes.
#include <QImage>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "objects/bitmapfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  QImage image;
  int width = -1, height = -1;
  int err = orv::DecodeBitmapBytes(bytes, &image, &width, &height);
  if (err == 0 && (image.isNull() || image.width() != width || image.height() != height))
    std::abort();
  if (err != 0 && !image.isNull()) std::abort();
  if (err != 0 && err != 5010 && err != 5030 && err != 5040 && err != 5050) std::abort();

  // The size-only read takes the same header steps.
  int w2 = -1, h2 = -1;
  int sizeErr = orv::DecodeBitmapBytes(bytes, nullptr, &w2, &h2);
  if (err == 0 && (sizeErr != 0 || w2 != width || h2 != height)) std::abort();
  return 0;
}
