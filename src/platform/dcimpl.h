// What the parts of the device context share inside the platform layer:
// the rounding and raster helpers and the realised fonts and text masks
// behind Dc::Impl. Included only by dc*.cpp.
#pragma once

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>

#include "platform/ansi.h"
#include "platform/dc.h"

namespace orv {

namespace dc_detail {

// a * b / c rounded to the nearest integer, halves away from zero.
inline int MulDiv(int a, int b, int c) {
  if (c == 0) return 0;
  long long num = static_cast<long long>(a) * b;
  long long den = c;
  if (den < 0) {
    num = -num;
    den = -den;
  }
  long long q = num >= 0 ? (num + den / 2) / den : -((-num + den / 2) / den);
  if (q > INT32_MAX) q = INT32_MAX;
  if (q < INT32_MIN) q = INT32_MIN;
  return static_cast<int>(q);
}

// Coordinates after mapping stay within +-2^28: far beyond any device, and
// small enough that sums and differences of two of them fit in an int.
constexpr long long kCoordLimit = 1LL << 28;

// (v * num / den rounded as MulDiv does) + org, kept within kCoordLimit.
inline int MapCoord(long long v, int num, int den, int org) {
  if (den == 0) return org;
  long long n = v * num, d = den;
  if (d < 0) {
    n = -n;
    d = -d;
  }
  long long q = n >= 0 ? (n + d / 2) / d : -((-n + d / 2) / d);
  return static_cast<int>(std::clamp(q + org, -kCoordLimit, kCoordLimit));
}

inline QColor ToQColor(ColorRef c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
inline QRgb ToQRgb(ColorRef c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }
inline ColorRef FromQRgb(QRgb c) { return Rgb(qRed(c), qGreen(c), qBlue(c)); }

// One ternary raster operation on 24-bit colour values, bit by bit: the
// operation code's bit (P << 2 | S << 1 | D) gives each result bit.
inline QRgb Rop3(unsigned code, QRgb p, QRgb s, QRgb d) {
  switch (code) {
    case 0xCC: return s | 0xFF000000u;
    case 0x88: return (s & d) | 0xFF000000u;
    case 0xF0: return p | 0xFF000000u;
    default: break;
  }
  QRgb r = 0;
  for (unsigned i = 0; i < 8; ++i) {
    if (!(code & (1u << i))) continue;
    QRgb pp = (i & 4) ? p : ~p;
    QRgb ss = (i & 2) ? s : ~s;
    QRgb dd = (i & 1) ? d : ~d;
    r |= pp & ss & dd;
  }
  return r | 0xFF000000u;
}

inline bool RopUsesSource(unsigned code) { return ((code >> 2) & 0x33) != (code & 0x33); }
inline bool RopUsesPattern(unsigned code) { return ((code >> 4) & 0x0F) != (code & 0x0F); }

struct DeviceRect {
  int x0, y0, x1, y1;  // right and bottom exclusive
};

// The device rectangle between two corners, whichever way round.
inline DeviceRect Normalized(Point a, Point b) {
  return DeviceRect{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// Narrows `d` to the area x0..x1, y0..y1 (right and bottom exclusive);
// true when pixels are left. Drawing clips first and tests after: a
// rectangle tested before clipping can end with x0 > x1.
inline bool ClipRect(DeviceRect* d, int x0, int y0, int x1, int y1) {
  d->x0 = std::max(d->x0, x0);
  d->y0 = std::max(d->y0, y0);
  d->x1 = std::min(d->x1, x1);
  d->y1 = std::min(d->y1, y1);
  return d->x0 < d->x1 && d->y0 < d->y1;
}

}  // namespace dc_detail

// Fonts realised for one device height, kept while the context lives so that
// text-heavy drawing does not rebuild fonts per line.
//
// Text on an image is drawn from masks: a text is rendered once per font
// into a one-bit mask of the pixels it sets (text is drawn without
// antialiasing, so every pixel is either the text colour or untouched), and
// each drawing then sets those pixels. The pixels are the same as drawing
// the text directly; the mask only saves laying it out again. Widths are
// remembered the same way.
struct TextMask {
  int dx = 0, dy = 0;  // top left of the mask from the text cell's top left
  int width = 0, height = 0;
  int wordsPerRow = 0;
  bool direct = false;  // no mask (yet, or odd rendering): draw the text itself
  bool pending = false;  // drawn once so far; the mask comes at the next drawing
  std::vector<std::uint32_t> bits;
  std::size_t Bytes() const { return bits.size() * sizeof(std::uint32_t) + sizeof(*this) + 32; }
};

// Texts as keys, looked up without copying them.
struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
template <typename T>
using TextMap = std::unordered_map<std::string, T, TextHash, std::equal_to<>>;

struct RealFont {
  QFont font;
  QFontMetrics metrics{QFont()};
  int ascent = 0, descent = 0, height = 0;
  TextMap<int> widths;  // advance in pixels per text
  TextMap<TextMask> masks;
  std::size_t maskBytes = 0;
};

// Bounds on what one font keeps; past them its texts are measured and
// rendered afresh.
constexpr std::size_t kMaxKeptWidths = 1 << 16;
constexpr std::size_t kMaxMaskBytes = std::size_t(8) << 20;
// The tallest font realised, in device pixels (more than a page at 600 dpi).
constexpr int kMaxFontPixels = 16384;
// Fonts kept realised by one context.
constexpr std::size_t kMaxKeptFonts = 256;
// The largest canvas (in pixels) a mask is rendered on.
constexpr std::int64_t kMaxMaskCanvas = std::int64_t(1) << 20;

struct Dc::Impl {
  std::unique_ptr<QPainter> painter;
  const uchar* paintedBits = nullptr;  // the image buffer the painter began on
  std::unordered_map<std::string, std::unique_ptr<RealFont>> fonts;
  std::unordered_map<std::string, double> cellRatio;  // (ascent + descent) / em per face
  // The font realised last, to skip the key lookup when texts in one font
  // follow each other.
  RealFont* lastFont = nullptr;
  LogFont lastLf{};
  bool lastStock = false;
  int lastHeight = -1;

  RealFont& Realise(const Font& f, int deviceHeight, bool cellHeight, int weight, bool vector);
  int Width(RealFont& rf, std::string_view text);
  const TextMask& Mask(RealFont& rf, std::string_view text);

  double CellRatio(const QFont& f) {
    std::string key = f.family().toStdString() + '/' + std::to_string(f.weight()) + '/' +
                      (f.italic() ? "i" : "r");
    auto it = cellRatio.find(key);
    if (it != cellRatio.end()) return it->second;
    QFont big(f);
    big.setPixelSize(1000);
    QFontMetricsF m(big);
    double r = (m.ascent() + m.descent()) / 1000.0;
    if (r <= 0.1) r = 1.0;
    cellRatio.emplace(key, r);
    return r;
  }
};

}  // namespace orv
