/*
 * Turns a page image into the bytes of a Windows bitmap in memory and then passes them to an
 * atomic file write, so the encoding is finished before the target path is touched. The colour
 * table is built first, because its length fixes where the pixels start and, at the indexed
 * depths, which colours a pixel can take. A failure travels as an empty byte array from the
 * encoder to the writer, which shows the message.
 */
#include "output/bmpexport.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "editor/editor.h"
#include "editor/messages.h"
#include "platform/safefile.h"

namespace orv {

namespace {

constexpr int kHeadersSize = 14 + 40;

// The 16 standard colours in index order.
const QRgb kStandardColors[16] = {
    qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(128, 128, 128),
    qRgb(192, 192, 192), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
};

// The system palette of an 8-bit display: the 20 static colours at both
// ends (10 each), a 6 x 6 x 6 colour cube and a grey ramp between them.
QList<QRgb> SystemPalette() {
  static const QRgb low[10] = {qRgb(0, 0, 0),       qRgb(128, 0, 0),     qRgb(0, 128, 0),   qRgb(128, 128, 0),
                               qRgb(0, 0, 128),     qRgb(128, 0, 128),   qRgb(0, 128, 128), qRgb(192, 192, 192),
                               qRgb(192, 220, 192), qRgb(166, 202, 240)};
  static const QRgb high[10] = {qRgb(255, 251, 240), qRgb(160, 160, 164), qRgb(128, 128, 128), qRgb(255, 0, 0),
                                qRgb(0, 255, 0),     qRgb(255, 255, 0),   qRgb(0, 0, 255),     qRgb(255, 0, 255),
                                qRgb(0, 255, 255),   qRgb(255, 255, 255)};
  QList<QRgb> p(low, low + 10);
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b) p.push_back(qRgb(r * 51, g * 51, b * 51));
  // The 10 low colours and the 216 of the cube make 226, so this adds 20 greys, from 12 to 240;
  // the 10 high colours then complete 256 entries.
  for (int i = 1; p.size() < 246; ++i) p.push_back(qRgb(i * 12, i * 12, i * 12));
  p.append(QList<QRgb>(high, high + 10));
  return p;
}

void PutU16(char* p, std::uint16_t v) {
  p[0] = static_cast<char>(v & 0xFF);
  p[1] = static_cast<char>(v >> 8);
}
// Low byte first, as the format wants it on any machine: 118 is stored as the bytes 118, 0, 0, 0.
void PutU32(char* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

}  // namespace

QList<QRgb> BitmapColorTable(int bitsPerPixel, int paletteSize) {
  // A given palette size wins over the depth. With size 0 an 8-bit picture gets 16 entries, the
  // first 16 of the 256 preset colours.
  const int n = paletteSize > 0 ? paletteSize : (bitsPerPixel == 1 ? 2 : 16);
  QList<QRgb> table(n, qRgba(0, 0, 0, 0));
  QList<QRgb> preset;
  if (bitsPerPixel == 1)
    preset = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
  else if (bitsPerPixel == 4)
    preset = QList<QRgb>(kStandardColors, kStandardColors + 16);
  else if (bitsPerPixel == 8)
    preset = SystemPalette();
  for (int i = 0; i < n && i < preset.size(); ++i) table[i] = preset[i];
  return table;
}

QByteArray EncodeBitmapFile(const QImage& image, int bitsPerPixel, int paletteSize) {
  const int bits = bitsPerPixel;
  // Empty can stand for failure because a file that is built has at least its 54 header bytes.
  if (image.isNull() || (bits != 1 && bits != 4 && bits != 8 && bits != 24) || paletteSize < 0) return {};
  const QList<QRgb> table = BitmapColorTable(bits, paletteSize);
  const std::int64_t width = image.width(), height = image.height();
  // Rows are rounded up to whole 32-bit units: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32 =
  // 4 units, so 16 bytes with one of padding. The sums are 64-bit so that the size test below sees
  // the true total.
  const std::int64_t stride = ((width * bits + 31) / 32) * 4;
  const std::int64_t tableBytes = 4 * static_cast<std::int64_t>(table.size());
  const std::int64_t pixelBytes = stride * height;
  const std::int64_t fileSize = kHeadersSize + tableBytes + pixelBytes;
  if (fileSize > std::int64_t(UINT32_MAX) || fileSize > std::int64_t(std::numeric_limits<qsizetype>::max()))
    return {};

  // The zero fill is needed: row padding and the fourth byte of each table entry are not written
  // later, and the 1-bit and 4-bit pixels are ORed in.
  QByteArray file(static_cast<qsizetype>(fileSize), '\0');
  char* p = file.data();
  p[0] = 'B';
  p[1] = 'M';
  PutU32(p + 2, static_cast<std::uint32_t>(fileSize));
  PutU32(p + 10, static_cast<std::uint32_t>(kHeadersSize + tableBytes));
  PutU32(p + 14, 40);
  PutU32(p + 18, static_cast<std::uint32_t>(width));
  // A positive height means rows stored bottom up, hence the height - 1 - y in both pixel loops.
  PutU32(p + 22, static_cast<std::uint32_t>(height));
  PutU16(p + 26, 1);
  PutU16(p + 28, static_cast<std::uint16_t>(bits));
  // Compression, image size, resolutions and colour counts stay 0.
  char* t = p + kHeadersSize;
  for (QRgb c : table) {
    t[0] = static_cast<char>(qBlue(c));
    t[1] = static_cast<char>(qGreen(c));
    t[2] = static_cast<char>(qRed(c));
    t += 4;
  }

  char* pixels = p + kHeadersSize + tableBytes;
  if (bits == 24) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
      const QRgb* src = reinterpret_cast<const QRgb*>(rgb.constScanLine(static_cast<int>(height - 1 - y)));
      char* dst = pixels + y * stride;
      for (int x = 0; x < width; ++x) {
        *dst++ = static_cast<char>(qBlue(src[x]));
        *dst++ = static_cast<char>(qGreen(src[x]));
        *dst++ = static_cast<char>(qRed(src[x]));
      }
    }
    return file;
  }

  // Indexed depths: the nearest colour among the entries a pixel can name.
  QList<QRgb> usable = table.mid(0, std::min<qsizetype>(table.size(), qsizetype(1) << bits));
  // Entries past the preset have alpha 0; made opaque, they match as black. The table already
  // copied into the file keeps its zeros.
  for (QRgb& c : usable) c |= 0xFF000000u;
  // Threshold dithering passes no error on to neighbouring pixels, so equal colours get equal
  // indices.
  const QImage indexed =
      image.convertToFormat(QImage::Format_RGB32).convertToFormat(QImage::Format_Indexed8, usable, Qt::ThresholdDither);
  if (indexed.isNull()) return {};
  for (int y = 0; y < height; ++y) {
    const uchar* src = indexed.constScanLine(static_cast<int>(height - 1 - y));
    auto* dst = reinterpret_cast<unsigned char*>(pixels + y * stride);
    // Earlier pixels take the higher bits: at 4 bits x = 5 is the low half of byte 2, at 1 bit x =
    // 10 is bit 5 of byte 1. An index fits its field because usable has at most 2^bits entries.
    for (int x = 0; x < width; ++x) {
      const unsigned v = src[x];
      if (bits == 8)
        dst[x] = static_cast<unsigned char>(v);
      else if (bits == 4)
        dst[x >> 1] |= static_cast<unsigned char>((x & 1) ? v : v << 4);
      else
        dst[x >> 3] |= static_cast<unsigned char>(v << (7 - (x & 7)));
    }
  }
  return file;
}

bool WriteBitmapFile(CanvasContext& cx, const QImage& page, const std::string& path) {
  return WriteBitmapFile(cx, page, path, 24, 0);
}

bool WriteBitmapFile(CanvasContext& cx, const QImage& page, const std::string& path, int bitsPerPixel,
                     int paletteSize) {
  const QByteArray bytes = EncodeBitmapFile(page, bitsPerPixel, paletteSize);
  if (bytes.isEmpty() ||
      !WriteFileAtomically(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())))) {
    ShowMessage(cx, 5020);
    return false;
  }
  return true;
}

}  // namespace orv
