// Writing a picture as a Windows bitmap file: the page bitmap for
// File > Export and `orvan export`.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <string>

namespace orv {

struct CanvasContext;

// The colour table written for a picture of `bitsPerPixel` bits when the
// display's palette holds `paletteSize` entries (0: none): its length is
// the palette size, or when that is 0, 2 entries for 1 bit and 16
// otherwise. It is preset to black and white for 1 bit, to the 16 standard
// colours for 4 bits and to the system palette for 8 bits; entries beyond
// those, and every entry for 24 bits, are zero (blue, green, red, 0).
QList<QRgb> BitmapColorTable(int bitsPerPixel, int paletteSize);

// The whole file for `image` at 1, 4, 8 or 24 bits per pixel: the 14-byte
// file header, a 40-byte info header (compression, image size,
// resolutions and colour counts 0), the colour table above and the rows
// from the bottom up, each padded to a multiple of 4 bytes. At 1, 4 and 8
// bits each pixel takes the index of the nearest table colour. Empty for a
// null image, another depth, or a file too large for its 32-bit sizes.
QByteArray EncodeBitmapFile(const QImage& image, int bitsPerPixel, int paletteSize = 0);

// Writes the page bitmap to `path` as a 24-bit file with a 16-entry table
// (pixel data at offset 118). The file is replaced only by a complete
// file; on any failure error 5020 is shown, an existing file is left as it
// was, and false is returned.
bool WriteBitmapFile(CanvasContext& cx, const QImage& page, const std::string& path);

// The same at another depth and palette size.
bool WriteBitmapFile(CanvasContext& cx, const QImage& page, const std::string& path, int bitsPerPixel,
                     int paletteSize);

}  // namespace orv
