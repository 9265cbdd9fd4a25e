/*
 * Builds a palette bitmap completely in memory, then writes it with a single call. The headers,
 * the palette and the rows are appended in file order to one byte vector, so the sizes computed at
 * the start must agree with what is appended later.
 */
#include "bmpout.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace gen {

const QRgb kVga[16] = {
    qRgb(0, 0, 0),       qRgb(128, 0, 0),     qRgb(0, 128, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),     qRgb(128, 0, 128),   qRgb(0, 128, 128), qRgb(128, 128, 128),
    qRgb(192, 192, 192), qRgb(255, 0, 0),     qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255),   qRgb(0, 255, 255), qRgb(255, 255, 255),
};

// The mask keeps the index inside the table: 16 wraps to 0, black.
QColor VgaColor(int index) { return QColor(kVga[index & 15]); }

QImage Blank(int w, int h, QRgb fill) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(fill);
  return img;
}

namespace {

// Compares squared RGB distances. Only a strictly smaller one wins, so ties go to the lower index:
// (64, 0, 0) is 4096 from both black and maroon and becomes black.
int Nearest(QRgb c) {
  int best = 0;
  long bestDist = -1;
  for (int i = 0; i < 16; ++i) {
    long dr = qRed(c) - qRed(kVga[i]);
    long dg = qGreen(c) - qGreen(kVga[i]);
    long db = qBlue(c) - qBlue(kVga[i]);
    long d = dr * dr + dg * dg + db * db;
    if (bestDist < 0 || d < bestDist) {
      bestDist = d;
      best = i;
    }
  }
  return best;
}

// Bytes go out lowest first, as the BMP format requires, whatever the host's byte order.
void Put16(std::vector<std::uint8_t>& b, unsigned v) {
  b.push_back(v & 0xFF);
  b.push_back((v >> 8) & 0xFF);
}
void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back((v >> (8 * i)) & 0xFF);
}

}  // namespace

bool WriteBmp(const QImage& source, int bits, const std::string& path) {
  // Rows are read as QRgb below, which needs 32-bit pixels.
  QImage image = source.convertToFormat(QImage::Format_RGB32);
  const int w = image.width(), h = image.height();
  const int colours = bits == 1 ? 2 : 16;
  // Rows are padded to a multiple of 4 bytes: 10 pixels at 4 bits are 40 bits, which take 8 bytes.
  const int rowBytes = ((w * bits + 31) / 32) * 4;
  // File header, info header and 4 bytes per colour: 62 for 1 bit, 118 for 4 bits.
  const std::uint32_t offBits = 14 + 40 + 4 * colours;
  const std::uint32_t imageBytes = static_cast<std::uint32_t>(rowBytes) * h;

  std::vector<std::uint8_t> b;
  b.push_back('B');
  b.push_back('M');
  Put32(b, offBits + imageBytes);
  Put32(b, 0);
  Put32(b, offBits);
  Put32(b, 40);
  Put32(b, static_cast<std::uint32_t>(w));
  // A positive height means the bottom row comes first, which is why the row loop runs upwards.
  Put32(b, static_cast<std::uint32_t>(h));
  Put16(b, 1);
  Put16(b, static_cast<unsigned>(bits));
  Put32(b, 0);  // no compression
  Put32(b, imageBytes);
  Put32(b, 3780);  // 96 pixels per inch
  Put32(b, 3780);
  Put32(b, static_cast<std::uint32_t>(colours));
  Put32(b, 0);
  for (int i = 0; i < colours; ++i) {
    QRgb c = bits == 1 ? (i == 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255)) : kVga[i];
    b.push_back(static_cast<std::uint8_t>(qBlue(c)));
    b.push_back(static_cast<std::uint8_t>(qGreen(c)));
    b.push_back(static_cast<std::uint8_t>(qRed(c)));
    b.push_back(0);
  }
  for (int y = h - 1; y >= 0; --y) {
    std::vector<std::uint8_t> row(rowBytes, 0);
    const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < w; ++x) {
      if (bits == 1) {
        // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1. A set bit selects
        // palette entry 1, white.
        if (qGray(line[x]) >= 128) row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
      } else {
        int idx = Nearest(line[x]);
        // The left pixel of each pair takes the high four bits.
        if (x % 2 == 0)
          row[x / 2] |= static_cast<std::uint8_t>(idx << 4);
        else
          row[x / 2] |= static_cast<std::uint8_t>(idx);
      }
    }
    b.insert(b.end(), row.begin(), row.end());
  }
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(b.data(), 1, b.size(), f) == b.size();
  // fclose stands first so that the file is closed even after a failed write; it can also report
  // an error from flushing buffered bytes.
  ok = std::fclose(f) == 0 && ok;
  return ok;
}

}  // namespace gen
