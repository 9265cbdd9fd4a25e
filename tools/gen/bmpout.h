// Writing small palette bitmaps (1 or 4 bits per pixel) from a drawn QImage.
#pragma once

#include <QColor>
#include <QImage>
#include <string>

namespace gen {

// The 16 colours of the standard VGA palette, in palette order.
extern const QRgb kVga[16];

// Named VGA colours.
enum Vga {
  kBlack = 0, kMaroon, kGreen, kOlive, kNavy, kPurple, kTeal, kGray,
  kSilver, kRed, kLime, kYellow, kBlue, kMagenta, kCyan, kWhite,
};
QColor VgaColor(int index);

// A white RGB32 canvas of the given size.
QImage Blank(int w, int h, QRgb fill = 0xFFFFFFFF);

// Writes `image` as an uncompressed bitmap file with an info header.
// bits 1: black and white (pixels darker than mid-gray are black);
// bits 4: every pixel mapped to the nearest VGA colour.
// Returns false when the file cannot be written.
bool WriteBmp(const QImage& image, int bits, const std::string& path);

}  // namespace gen
