#include "platform/dc.h"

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

namespace orv {

namespace {

// a * b / c rounded to the nearest integer, halves away from zero.
int MulDiv(int a, int b, int c) {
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

i16 Cut16(int v) {
  if (v > 32767) return 32767;
  if (v < -32768) return -32768;
  return static_cast<i16>(v);
}

QColor ToQColor(ColorRef c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
QRgb ToQRgb(ColorRef c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }
ColorRef FromQRgb(QRgb c) { return Rgb(qRed(c), qGreen(c), qBlue(c)); }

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

bool RopUsesSource(unsigned code) { return ((code >> 2) & 0x33) != (code & 0x33); }
bool RopUsesPattern(unsigned code) { return ((code >> 4) & 0x0F) != (code & 0x0F); }

struct DeviceRect {
  int x0, y0, x1, y1;  // right and bottom exclusive
};

}  // namespace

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
  int ascent = 0, descent = 0, height = 0, internalLeading = 0;
  TextMap<int> widths;  // advance in pixels per text
  TextMap<TextMask> masks;
  std::size_t maskBytes = 0;
};

// Bounds on what one font keeps; past them its texts are measured and
// rendered afresh.
constexpr std::size_t kMaxKeptWidths = 1 << 16;
constexpr std::size_t kMaxMaskBytes = std::size_t(8) << 20;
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

LogPen GetStockPen(int which) {
  switch (which) {
    case WHITE_PEN: return LogPen{PS_SOLID, 0, Rgb(255, 255, 255)};
    case NULL_PEN: return LogPen{PS_NULL, 0, 0};
    default: return LogPen{PS_SOLID, 0, 0};
  }
}

LogBrush GetStockBrush(int which) {
  switch (which) {
    case LTGRAY_BRUSH: return LogBrush{BS_SOLID, Rgb(192, 192, 192)};
    case GRAY_BRUSH: return LogBrush{BS_SOLID, Rgb(128, 128, 128)};
    case DKGRAY_BRUSH: return LogBrush{BS_SOLID, Rgb(64, 64, 64)};
    case BLACK_BRUSH: return LogBrush{BS_SOLID, 0};
    case NULL_BRUSH: return LogBrush{BS_NULL, 0};
    default: return LogBrush{BS_SOLID, Rgb(255, 255, 255)};
  }
}

Font GetStockFont(int) { return Font{}; }

Dc::Dc(QImage* image, int logPixelsX, int logPixelsY)
    : image_(image), device_(image), logPixelsX_(logPixelsX), logPixelsY_(logPixelsY),
      impl_(std::make_unique<Impl>()) {
  // A memory context holds its bitmap in the screen's format.
  if (image_ && image_->format() != QImage::Format_RGB32 &&
      image_->format() != QImage::Format_ARGB32) {
    *image_ = image_->convertToFormat(QImage::Format_RGB32);
  }
}

Dc::Dc(QPaintDevice* device, int logPixelsX, int logPixelsY)
    : device_(device), logPixelsX_(logPixelsX), logPixelsY_(logPixelsY),
      impl_(std::make_unique<Impl>()) {}

Dc::Dc(int logPixelsX, int logPixelsY)
    : logPixelsX_(logPixelsX), logPixelsY_(logPixelsY), impl_(std::make_unique<Impl>()) {}

Dc::~Dc() { Flush(); }

void Dc::Flush() {
  if (impl_ && impl_->painter) {
    impl_->painter->end();
    impl_->painter.reset();
  }
}

QPainter* Dc::Painter() {
  if (!device_) return nullptr;
  // A painter keeps writing into the pixel buffer it began on: begin anew
  // when the image has since been shared with a copy or given new pixels.
  if (impl_->painter && image_ &&
      (!image_->isDetached() || image_->constBits() != impl_->paintedBits))
    Flush();
  if (!impl_->painter) {
    impl_->painter = std::make_unique<QPainter>();
    if (!impl_->painter->begin(device_)) {
      impl_->painter.reset();
      return nullptr;
    }
    impl_->painter->setRenderHint(QPainter::Antialiasing, false);
    impl_->painter->setRenderHint(QPainter::TextAntialiasing, false);
    impl_->painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (image_) impl_->paintedBits = image_->constBits();
  }
  return impl_->painter.get();
}

int Dc::GetDeviceCaps(int index) const {
  switch (index) {
    case LOGPIXELSX: return logPixelsX_;
    case LOGPIXELSY: return logPixelsY_;
    case HORZRES: return device_ ? device_->width() : 0;
    case VERTRES: return device_ ? device_->height() : 0;
    case BITSPIXEL: return image_ ? 24 : (device_ ? device_->depth() : 0);
    case PLANES: return 1;
    case RASTERCAPS: return RC_BITBLT | RC_STRETCHBLT;
    case SIZEPALETTE: return 0;
    default: return 0;
  }
}

// ---- Mapping ---------------------------------------------------------------

int Dc::SetMapMode(int mode) {
  int previous = state_.mapMode;
  switch (mode) {
    case MM_TEXT:
      state_.winExt = {1, 1};
      state_.vpExt = {1, 1};
      break;
    case MM_TWIPS:
      state_.winExt = {1440, 1440};
      state_.vpExt = {logPixelsX_, -logPixelsY_};
      break;
    case MM_ANISOTROPIC:
      break;  // keeps the extents in force
    default:
      return 0;
  }
  state_.mapMode = mode;
  return previous;
}

Size Dc::SetWindowExt(int x, int y) {
  Size previous = state_.winExt;
  if (state_.mapMode == MM_ANISOTROPIC && x != 0 && y != 0) state_.winExt = {x, y};
  return previous;
}

Size Dc::SetViewportExt(int x, int y) {
  Size previous = state_.vpExt;
  if (state_.mapMode == MM_ANISOTROPIC && x != 0 && y != 0) state_.vpExt = {x, y};
  return previous;
}

Point Dc::SetWindowOrg(int x, int y) {
  Point previous = state_.winOrg;
  state_.winOrg = {x, y};
  return previous;
}

Point Dc::SetViewportOrg(int x, int y) {
  Point previous = state_.vpOrg;
  state_.vpOrg = {x, y};
  return previous;
}

Point Dc::LPtoDP(Point p) const {
  return {MulDiv(p.x - state_.winOrg.x, state_.vpExt.cx, state_.winExt.cx) + state_.vpOrg.x,
          MulDiv(p.y - state_.winOrg.y, state_.vpExt.cy, state_.winExt.cy) + state_.vpOrg.y};
}

Point Dc::DPtoLP(Point p) const {
  return {MulDiv(p.x - state_.vpOrg.x, state_.winExt.cx, state_.vpExt.cx) + state_.winOrg.x,
          MulDiv(p.y - state_.vpOrg.y, state_.winExt.cy, state_.vpExt.cy) + state_.winOrg.y};
}

void Dc::LPtoDP(Point* points, int count) const {
  for (int i = 0; i < count; ++i) points[i] = LPtoDP(points[i]);
}

void Dc::DPtoLP(Point* points, int count) const {
  for (int i = 0; i < count; ++i) points[i] = DPtoLP(points[i]);
}

Rect16 Dc::LPtoDP(const Rect16& r) const {
  Point a = LPtoDP(Point{r.left, r.top});
  Point b = LPtoDP(Point{r.right, r.bottom});
  return Rect16{Cut16(a.x), Cut16(a.y), Cut16(b.x), Cut16(b.y)};
}

Rect16 Dc::DPtoLP(const Rect16& r) const {
  Point a = DPtoLP(Point{r.left, r.top});
  Point b = DPtoLP(Point{r.right, r.bottom});
  return Rect16{Cut16(a.x), Cut16(a.y), Cut16(b.x), Cut16(b.y)};
}

int Dc::DeviceLength(int logicalX) const {
  return std::abs(MulDiv(logicalX, state_.vpExt.cx, state_.winExt.cx));
}

// ---- Objects and modes -----------------------------------------------------

LogPen Dc::SelectPen(const LogPen& pen) {
  LogPen previous = state_.pen;
  state_.pen = pen;
  return previous;
}

LogBrush Dc::SelectBrush(const LogBrush& brush) {
  LogBrush previous = state_.brush;
  state_.brush = brush;
  return previous;
}

Font Dc::SelectFont(const Font& font) {
  Font previous = state_.font;
  state_.font = font;
  return previous;
}

int Dc::SetROP2(int mode) {
  int previous = state_.rop2;
  state_.rop2 = mode;
  return previous;
}

int Dc::SetBkMode(int mode) {
  int previous = state_.bkMode;
  if (mode == TRANSPARENT || mode == OPAQUE) state_.bkMode = mode;
  return previous;
}

ColorRef Dc::SetBkColor(ColorRef c) {
  ColorRef previous = state_.bkColor;
  state_.bkColor = c;
  return previous;
}

ColorRef Dc::SetTextColor(ColorRef c) {
  ColorRef previous = state_.textColor;
  state_.textColor = c;
  return previous;
}

unsigned Dc::SetTextAlign(unsigned flags) {
  unsigned previous = state_.textAlign;
  state_.textAlign = flags;
  return previous;
}

int Dc::SetStretchBltMode(int mode) {
  int previous = state_.stretchMode;
  state_.stretchMode = mode;
  return previous;
}

int Dc::SaveDC() {
  saved_.push_back(state_);
  return static_cast<int>(saved_.size());
}

bool Dc::RestoreDC(int level) {
  int n = static_cast<int>(saved_.size());
  int target = level < 0 ? n + level + 1 : level;  // the level to return to
  if (target < 1 || target > n) return false;
  state_ = saved_[target - 1];
  saved_.resize(target - 1);
  return true;
}

void Dc::IntersectClipRect(int l, int t, int r, int b) {
  Point a = LPtoDP(Point{l, t});
  Point c = LPtoDP(Point{r, b});
  int x0 = std::min(a.x, c.x), x1 = std::max(a.x, c.x);
  int y0 = std::min(a.y, c.y), y1 = std::max(a.y, c.y);
  if (state_.clipped) {
    x0 = std::max(x0, state_.clipL);
    y0 = std::max(y0, state_.clipT);
    x1 = std::min(x1, state_.clipR);
    y1 = std::min(y1, state_.clipB);
    if (x1 < x0) x1 = x0;
    if (y1 < y0) y1 = y0;
  }
  state_.clipped = true;
  state_.clipL = x0;
  state_.clipT = y0;
  state_.clipR = x1;
  state_.clipB = y1;
}

void Dc::ClearClip() { state_.clipped = false; }

void Dc::ApplyClip(QPainter& p) const {
  if (state_.clipped)
    p.setClipRect(QRect(state_.clipL, state_.clipT, state_.clipR - state_.clipL,
                        state_.clipB - state_.clipT));
  else
    p.setClipping(false);
}

// Sets pen, brush, composition and background of the painter for one figure.
void Dc::ApplyPen(QPainter& p, bool forFill) const {
  QColor penColor = ToQColor(state_.pen.color);
  QColor brushColor = ToQColor(state_.brush.color);
  QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
  bool raster = image_ != nullptr;
  switch (state_.rop2) {
    case R2_NOT:
      if (raster) mode = QPainter::RasterOp_NotDestination;
      break;
    case R2_XORPEN:
      if (raster) mode = QPainter::RasterOp_SourceXorDestination;
      break;
    case R2_NOTXORPEN:
      if (raster) mode = QPainter::RasterOp_NotSourceXorDestination;
      break;
    case R2_NOTCOPYPEN:
      if (raster) mode = QPainter::RasterOp_NotSource;
      break;
    case R2_BLACK:
      penColor = brushColor = Qt::black;
      break;
    case R2_WHITE:
      penColor = brushColor = Qt::white;
      break;
    default:
      break;
  }
  p.setCompositionMode(mode);
  ApplyClip(p);

  if (state_.pen.style == PS_NULL) {
    p.setPen(Qt::NoPen);
  } else {
    int w = DeviceLength(state_.pen.width);
    QPen pen(penColor);
    if (w <= 1) {
      pen.setWidth(0);
      pen.setCapStyle(Qt::FlatCap);  // a line leaves out its last pixel
      pen.setJoinStyle(Qt::MiterJoin);
      QList<qreal> dashes;
      switch (state_.pen.style) {
        case PS_DASH: dashes = {18, 6}; break;
        case PS_DOT: dashes = {3, 3}; break;
        case PS_DASHDOT: dashes = {9, 6, 3, 6}; break;
        case PS_DASHDOTDOT: dashes = {9, 3, 3, 3, 3, 3}; break;
        default: break;
      }
      if (!dashes.isEmpty()) {
        // The pattern is in screen pixels; a finer device stretches it.
        if (!raster && logPixelsX_ > 96)
          for (qreal& d : dashes) d = d * logPixelsX_ / 96.0;
        pen.setDashPattern(dashes);
      }
    } else {
      pen.setWidth(w);
      pen.setCapStyle(Qt::RoundCap);
      pen.setJoinStyle(Qt::RoundJoin);
    }
    p.setPen(pen);
  }
  if (forFill && state_.brush.style != BS_NULL)
    p.setBrush(QBrush(brushColor));
  else
    p.setBrush(Qt::NoBrush);
  // Gaps of styled lines take the background colour in opaque mode.
  p.setBackgroundMode(state_.bkMode == OPAQUE ? Qt::OpaqueMode : Qt::TransparentMode);
  p.setBackground(QBrush(ToQColor(state_.bkColor)));
}

// ---- Lines and figures -----------------------------------------------------

Point Dc::MoveTo(int x, int y) {
  Point previous = state_.pos;
  state_.pos = {x, y};
  return previous;
}

bool Dc::LineTo(int x, int y) {
  Point a = LPtoDP(state_.pos);
  Point b = LPtoDP(Point{x, y});
  state_.pos = {x, y};
  // A thin solid line across or down an image, the bulk of connection
  // routes, is set directly: the pixels from the lower end up to, not
  // including, the higher one, as the painter draws it.
  if (image_ && (a.x == b.x || a.y == b.y) && a != b && state_.rop2 == R2_COPYPEN &&
      state_.pen.style == PS_SOLID && DeviceLength(state_.pen.width) <= 1) {
    int cx0, cy0, cx1, cy1;
    ImageClip(&cx0, &cy0, &cx1, &cy1);
    const QRgb ink = ToQRgb(state_.pen.color) | 0xFF000000u;
    if (a.y == b.y) {
      if (a.y < cy0 || a.y >= cy1) return true;
      int x0 = std::max(std::min(a.x, b.x), cx0), x1 = std::min(std::max(a.x, b.x), cx1);
      if (x0 < x1) {
        QRgb* row = reinterpret_cast<QRgb*>(image_->scanLine(a.y));
        std::fill(row + x0, row + x1, ink);
      }
    } else {
      if (a.x < cx0 || a.x >= cx1) return true;
      int y0 = std::max(std::min(a.y, b.y), cy0), y1 = std::min(std::max(a.y, b.y), cy1);
      if (y0 < y1) {
        uchar* bits = image_->bits();
        const qsizetype stride = image_->bytesPerLine();
        for (int yy = y0; yy < y1; ++yy) reinterpret_cast<QRgb*>(bits + yy * stride)[a.x] = ink;
      }
    }
    return true;
  }
  QPainter* p = Painter();
  if (!p) return false;
  if (state_.rop2 == R2_NOP || state_.pen.style == PS_NULL) return true;
  ApplyPen(*p, false);
  if (a == b) return true;
  p->drawLine(QPoint(a.x, a.y), QPoint(b.x, b.y));
  return true;
}

bool Dc::Polyline(const Point* points, int count) {
  if (count < 2) return false;
  QPainter* p = Painter();
  if (!p) return false;
  if (state_.rop2 == R2_NOP || state_.pen.style == PS_NULL) return true;
  QPolygon poly;
  for (int i = 0; i < count; ++i) {
    Point d = LPtoDP(points[i]);
    poly << QPoint(d.x, d.y);
  }
  ApplyPen(*p, false);
  p->drawPolyline(poly);
  return true;
}

namespace {
DeviceRect Normalized(Point a, Point b) {
  return DeviceRect{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}
}  // namespace

bool Dc::Rectangle(int l, int t, int r, int b) {
  QPainter* p = Painter();
  if (!p) return false;
  if (state_.rop2 == R2_NOP) return true;
  DeviceRect d = Normalized(LPtoDP(Point{l, t}), LPtoDP(Point{r, b}));
  ApplyPen(*p, true);
  if (state_.pen.style == PS_NULL) {
    // Without a pen the filled area is one pixel smaller each way.
    if (state_.brush.style != BS_NULL && d.x1 - d.x0 > 1 && d.y1 - d.y0 > 1)
      p->fillRect(QRect(d.x0, d.y0, d.x1 - d.x0 - 1, d.y1 - d.y0 - 1), p->brush());
    return true;
  }
  if (d.x1 - d.x0 < 1 || d.y1 - d.y0 < 1) return true;
  p->drawRect(QRect(d.x0, d.y0, d.x1 - d.x0 - 1, d.y1 - d.y0 - 1));
  return true;
}

bool Dc::RoundRect(int l, int t, int r, int b, int ellipseWidth, int ellipseHeight) {
  QPainter* p = Painter();
  if (!p) return false;
  if (state_.rop2 == R2_NOP) return true;
  DeviceRect d = Normalized(LPtoDP(Point{l, t}), LPtoDP(Point{r, b}));
  if (d.x1 - d.x0 < 1 || d.y1 - d.y0 < 1) return true;
  int ew = std::abs(MulDiv(ellipseWidth, state_.vpExt.cx, state_.winExt.cx));
  int eh = std::abs(MulDiv(ellipseHeight, state_.vpExt.cy, state_.winExt.cy));
  ApplyPen(*p, true);
  p->drawRoundedRect(QRectF(d.x0, d.y0, d.x1 - d.x0 - 1, d.y1 - d.y0 - 1), ew / 2.0, eh / 2.0,
                     Qt::AbsoluteSize);
  return true;
}

bool Dc::Ellipse(int l, int t, int r, int b) {
  QPainter* p = Painter();
  if (!p) return false;
  if (state_.rop2 == R2_NOP) return true;
  DeviceRect d = Normalized(LPtoDP(Point{l, t}), LPtoDP(Point{r, b}));
  if (d.x1 - d.x0 < 1 || d.y1 - d.y0 < 1) return true;
  ApplyPen(*p, true);
  p->drawEllipse(QRect(d.x0, d.y0, d.x1 - d.x0 - 1, d.y1 - d.y0 - 1));
  return true;
}

bool Dc::Polygon(const Point* points, int count) {
  if (count < 2) return false;
  QPainter* p = Painter();
  if (!p) return false;
  if (state_.rop2 == R2_NOP) return true;
  QPolygon poly;
  for (int i = 0; i < count; ++i) {
    Point d = LPtoDP(points[i]);
    poly << QPoint(d.x, d.y);
  }
  ApplyPen(*p, true);
  p->drawPolygon(poly, Qt::OddEvenFill);
  return true;
}

bool Dc::Arc(int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
  QPainter* p = Painter();
  if (!p) return false;
  if (state_.rop2 == R2_NOP || state_.pen.style == PS_NULL) return true;
  DeviceRect d = Normalized(LPtoDP(Point{l, t}), LPtoDP(Point{r, b}));
  if (d.x1 - d.x0 < 1 || d.y1 - d.y0 < 1) return true;
  double cx = (d.x0 + d.x1) / 2.0, cy = (d.y0 + d.y1) / 2.0;
  Point s = LPtoDP(Point{xs, ys});
  Point e = LPtoDP(Point{xe, ye});
  // Angles as seen on the device (y down), counter-clockwise positive.
  double a0 = std::atan2(-(s.y - cy), s.x - cx) * 180.0 / M_PI;
  double a1 = std::atan2(-(e.y - cy), e.x - cx) * 180.0 / M_PI;
  double span = a1 - a0;
  while (span <= 0) span += 360.0;
  while (span > 360.0) span -= 360.0;
  ApplyPen(*p, false);
  p->drawArc(QRectF(d.x0, d.y0, d.x1 - d.x0 - 1, d.y1 - d.y0 - 1),
             static_cast<int>(std::lround(a0 * 16)), static_cast<int>(std::lround(span * 16)));
  return true;
}

// ---- Block transfers -------------------------------------------------------

bool Dc::PatBlt(int x, int y, int w, int h, RasterOp rop) {
  if (!device_) return false;
  DeviceRect d = Normalized(LPtoDP(Point{x, y}), LPtoDP(Point{x + w, y + h}));
  unsigned code = (rop >> 16) & 0xFF;
  if (state_.clipped) {
    d.x0 = std::max(d.x0, state_.clipL);
    d.y0 = std::max(d.y0, state_.clipT);
    d.x1 = std::min(d.x1, state_.clipR);
    d.y1 = std::min(d.y1, state_.clipB);
  }
  if (d.x1 <= d.x0 || d.y1 <= d.y0) return true;
  bool nullBrush = state_.brush.style == BS_NULL;
  if (nullBrush && RopUsesPattern(code)) return true;
  QRgb pat = ToQRgb(state_.brush.color);
  if (!image_) {
    QPainter* p = Painter();
    if (!p) return false;
    ApplyClip(*p);
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    QColor fill;
    if (code == 0xF0)
      fill = ToQColor(state_.brush.color);
    else if (code == 0x00)
      fill = Qt::black;
    else if (code == 0xFF)
      fill = Qt::white;
    else
      return false;
    p->fillRect(QRect(d.x0, d.y0, d.x1 - d.x0, d.y1 - d.y0), fill);
    return true;
  }
  d.x0 = std::max(d.x0, 0);
  d.y0 = std::max(d.y0, 0);
  d.x1 = std::min(d.x1, image_->width());
  d.y1 = std::min(d.y1, image_->height());
  for (int yy = d.y0; yy < d.y1; ++yy) {
    QRgb* row = reinterpret_cast<QRgb*>(image_->scanLine(yy));
    if (code == 0xF0) {
      std::fill(row + d.x0, row + d.x1, pat | 0xFF000000u);
      continue;
    }
    for (int xx = d.x0; xx < d.x1; ++xx) row[xx] = Rop3(code, pat, 0, row[xx]);
  }
  return true;
}

bool Dc::BlitFromImage(int dl, int dt, int dw, int dh, const QImage& src, int sl, int st, int sw,
                       int sh, RasterOp rop) {
  unsigned code = (rop >> 16) & 0xFF;
  if (dw == 0 || dh == 0 || sw == 0 || sh == 0) return true;
  // Each extent: a negative one runs back from its origin pixel.
  bool flipX = false, flipY = false;
  if (dw < 0) {
    dl = dl + dw + 1;
    dw = -dw;
    flipX = !flipX;
  }
  if (dh < 0) {
    dt = dt + dh + 1;
    dh = -dh;
    flipY = !flipY;
  }
  if (sw < 0) {
    sl = sl + sw + 1;
    sw = -sw;
    flipX = !flipX;
  }
  if (sh < 0) {
    st = st + sh + 1;
    sh = -sh;
    flipY = !flipY;
  }
  QRgb pat = ToQRgb(state_.brush.color);
  bool andScans = state_.stretchMode == BLACKONWHITE;

  if (!image_) {
    // A paint device that is not an image: draw the source picture.
    QPainter* p = Painter();
    if (!p) return false;
    QImage part = src.copy(sl, st, sw, sh).convertToFormat(QImage::Format_ARGB32);
    if (flipX || flipY) part = part.mirrored(flipX, flipY);
    if (code == 0x33) {
      part.invertPixels(QImage::InvertRgb);
    } else if (code == 0x88) {
      // AND with the page: white source pixels leave it as it was.
      for (int y = 0; y < part.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(part.scanLine(y));
        for (int x = 0; x < part.width(); ++x)
          if ((row[x] & 0xFFFFFF) == 0xFFFFFF) row[x] = 0;
      }
    } else if (code != 0xCC) {
      return false;
    }
    ApplyClip(*p);
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    p->drawImage(QRectF(dl, dt, dw, dh), part);
    return true;
  }

  // Clip the destination to the image and the clip rectangle.
  int cx0, cy0, cx1, cy1;
  ImageClip(&cx0, &cy0, &cx1, &cy1);
  int x0 = std::max(dl, cx0), x1 = std::min(dl + dw, cx1);
  int y0 = std::max(dt, cy0), y1 = std::min(dt + dh, cy1);
  if (x1 <= x0 || y1 <= y0) return true;

  // Source column range of each destination column (BLACKONWHITE ANDs the
  // columns a shrink drops).
  auto range = [andScans](int i, int n, int sn, bool flip, int* a, int* b) {
    int lo, hi;
    if (n >= sn) {
      lo = static_cast<int>(static_cast<long long>(i) * sn / n);
      hi = lo + 1;
    } else {
      lo = static_cast<int>(static_cast<long long>(i) * sn / n);
      hi = static_cast<int>(static_cast<long long>(i + 1) * sn / n);
      if (hi <= lo) hi = lo + 1;
      if (!andScans) hi = lo + 1;
    }
    if (flip) {
      int l2 = sn - hi, h2 = sn - lo;
      lo = l2;
      hi = h2;
    }
    *a = lo;
    *b = hi;
  };

  const int srcW = src.width(), srcH = src.height();
  bool oneToOne = dw == sw && dh == sh && !flipX && !flipY;
  bool usesSource = RopUsesSource(code);
  // Rows of both images by pointer arithmetic: scanLine() is a call per use.
  const uchar* srcBits = src.constBits();
  const qsizetype srcStride = src.bytesPerLine();
  auto srcRow = [srcBits, srcStride](int sy) {
    return reinterpret_cast<const QRgb*>(srcBits + sy * srcStride);
  };
  uchar* dstBits = image_->bits();
  const qsizetype dstStride = image_->bytesPerLine();
  auto dstRow = [dstBits, dstStride](int y) {
    return reinterpret_cast<QRgb*>(dstBits + y * dstStride);
  };

  if (oneToOne && usesSource) {
    // Pixel for pixel: each destination pixel meets one source pixel.
    const bool copy = code == 0xCC && src.format() == QImage::Format_RGB32;
    for (int y = y0; y < y1; ++y) {
      int sy = st + (y - dt);
      if (sy < 0 || sy >= srcH) continue;
      const QRgb* srow = srcRow(sy);
      QRgb* drow = dstRow(y);
      int xa = std::max(x0, dl - sl), xb = std::min(x1, dl - sl + srcW);
      if (xb <= xa) continue;
      const QRgb* s = srow + (xa - dl + sl);
      QRgb* d = drow + xa;
      const int n = xb - xa;
      if (copy) {
        std::memcpy(d, s, n * sizeof(QRgb));
      } else if (code == 0x88) {
        for (int i = 0; i < n; ++i) d[i] = (s[i] & d[i]) | 0xFF000000u;
      } else {
        for (int i = 0; i < n; ++i) d[i] = Rop3(code, pat, s[i], d[i]);
      }
    }
    return true;
  }

  std::vector<int> colLo(x1 - x0), colHi(x1 - x0);
  for (int x = x0; x < x1; ++x) range(x - dl, dw, sw, flipX, &colLo[x - x0], &colHi[x - x0]);
  for (int y = y0; y < y1; ++y) {
    int rlo, rhi;
    range(y - dt, dh, sh, flipY, &rlo, &rhi);
    QRgb* drow = dstRow(y);
    for (int x = x0; x < x1; ++x) {
      QRgb s = 0xFFFFFFFFu;
      bool any = false;
      if (usesSource) {
        for (int sy = st + rlo; sy < st + rhi; ++sy) {
          if (sy < 0 || sy >= srcH) continue;
          const QRgb* srow = srcRow(sy);
          for (int sx = sl + colLo[x - x0]; sx < sl + colHi[x - x0]; ++sx) {
            if (sx < 0 || sx >= srcW) continue;
            s = any ? (s & srow[sx]) : srow[sx];
            any = true;
          }
        }
        if (!any) continue;  // outside the source: the destination stays
      }
      drow[x] = Rop3(code, pat, s, drow[x]);
    }
  }
  return true;
}

bool Dc::StretchBlt(int x, int y, int w, int h, const QImage& src, int sx, int sy, int sw, int sh,
                    RasterOp rop) {
  if (!device_ || src.isNull()) return false;
  Point a = LPtoDP(Point{x, y});
  Point b = LPtoDP(Point{x + w, y + h});
  if (src.format() == QImage::Format_RGB32 || src.format() == QImage::Format_ARGB32)
    return BlitFromImage(a.x, a.y, b.x - a.x, b.y - a.y, src, sx, sy, sw, sh, rop);
  QImage converted = src.convertToFormat(QImage::Format_RGB32);
  return BlitFromImage(a.x, a.y, b.x - a.x, b.y - a.y, converted, sx, sy, sw, sh, rop);
}

bool Dc::StretchBlt(int x, int y, int w, int h, Dc& src, int sx, int sy, int sw, int sh,
                    RasterOp rop) {
  if (!device_) return false;
  unsigned code = (rop >> 16) & 0xFF;
  Point a = LPtoDP(Point{x, y});
  Point b = LPtoDP(Point{x + w, y + h});
  if (!RopUsesSource(code)) {
    // A pattern or destination operation: no source needed.
    return BlitFromImage(a.x, a.y, b.x - a.x, b.y - a.y, QImage(1, 1, QImage::Format_RGB32), 0,
                         0, 1, 1, rop);
  }
  if (!src.image_) return false;
  Point sa = src.LPtoDP(Point{sx, sy});
  Point sb = src.LPtoDP(Point{sx + sw, sy + sh});
  if (src.image_ == image_) {
    // Copying within one image: take the source area first.
    int l = std::min(sa.x, sb.x), t = std::min(sa.y, sb.y);
    QImage part = image_->copy(l, t, std::abs(sb.x - sa.x), std::abs(sb.y - sa.y));
    return BlitFromImage(a.x, a.y, b.x - a.x, b.y - a.y, part, sa.x - l, sa.y - t, sb.x - sa.x,
                         sb.y - sa.y, rop);
  }
  return BlitFromImage(a.x, a.y, b.x - a.x, b.y - a.y, *src.image_, sa.x, sa.y, sb.x - sa.x,
                       sb.y - sa.y, rop);
}

bool Dc::BitBlt(int x, int y, int w, int h, Dc& src, int sx, int sy, RasterOp rop) {
  // The source extent is the same logical size in the source's mapping.
  return StretchBlt(x, y, w, h, src, sx, sy, w, h, rop);
}

ColorRef Dc::SetPixel(int x, int y, ColorRef c) {
  Point d = LPtoDP(Point{x, y});
  if (image_) {
    if (d.x < 0 || d.y < 0 || d.x >= image_->width() || d.y >= image_->height()) return CLR_INVALID;
    if (state_.clipped && (d.x < state_.clipL || d.x >= state_.clipR || d.y < state_.clipT ||
                           d.y >= state_.clipB))
      return CLR_INVALID;
    reinterpret_cast<QRgb*>(image_->scanLine(d.y))[d.x] = ToQRgb(c) | 0xFF000000u;
    return c;
  }
  QPainter* p = Painter();
  if (!p) return CLR_INVALID;
  ApplyClip(*p);
  p->setCompositionMode(QPainter::CompositionMode_SourceOver);
  p->fillRect(QRect(d.x, d.y, 1, 1), ToQColor(c));
  return c;
}

ColorRef Dc::GetPixel(int x, int y) const {
  if (!image_) return CLR_INVALID;
  Point d = LPtoDP(Point{x, y});
  if (d.x < 0 || d.y < 0 || d.x >= image_->width() || d.y >= image_->height()) return CLR_INVALID;
  return FromQRgb(reinterpret_cast<const QRgb*>(image_->constScanLine(d.y))[d.x]);
}

// ---- Text ------------------------------------------------------------------

namespace {

std::string FontKey(const Font& f, int deviceHeight) {
  std::string key(reinterpret_cast<const char*>(&f.lf), sizeof(LogFont));
  key += f.stock ? 'S' : 'L';
  key += std::to_string(deviceHeight);
  return key;
}

QString DefaultFamily() {
  static const QString family = QFontInfo(QGuiApplication::font()).family();
  return family;
}

}  // namespace

// The font of the context realised at its device size.
RealFont& Dc::Impl::Realise(const Font& f, int deviceHeight, bool cellHeight, int weight,
                            bool vector) {
  if (lastFont && lastHeight == deviceHeight && lastStock == f.stock &&
      std::memcmp(&lastLf, &f.lf, sizeof(LogFont)) == 0)
    return *lastFont;
  std::string key = FontKey(f, deviceHeight);
  auto it = fonts.find(key);
  if (it != fonts.end()) {
    lastFont = it->second.get();
    lastLf = f.lf;
    lastStock = f.stock;
    lastHeight = deviceHeight;
    return *it->second;
  }

  QFont font;
  std::string face = f.stock ? std::string() : FieldText(f.lf.lfFaceName);
  font.setFamily(face.empty() ? DefaultFamily() : AnsiToQString(face));
  font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferMatch));
  font.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 100, 900)));
  if (!f.stock) {
    font.setItalic(f.lf.lfItalic != 0);
    font.setUnderline(f.lf.lfUnderline != 0);
    font.setStrikeOut(f.lf.lfStrikeOut != 0);
  }
  // Vector files name the face as a reader knows it, without its foundry.
  if (vector) {
    QString family = QFontInfo(font).family();
    qsizetype bracket = family.indexOf(QStringLiteral(" ["));
    if (bracket > 0) family.truncate(bracket);
    font.setFamily(family);
  }
  int px = std::max(1, deviceHeight);
  if (cellHeight) {
    // The height asked for is the cell (ascent + descent): find the largest
    // em size whose cell fits.
    auto cell = [&font](int size) {
      QFont g(font);
      g.setPixelSize(size);
      return QFontMetrics(g).height();
    };
    px = std::max(1, static_cast<int>(std::lround(deviceHeight / CellRatio(font))));
    while (px > 1 && cell(px) > deviceHeight) --px;
    while (cell(px + 1) <= deviceHeight) ++px;
    font.setPixelSize(px);
  } else {
    font.setPixelSize(px);
  }
  auto rf = std::make_unique<RealFont>();
  rf->font = font;
  rf->metrics = QFontMetrics(font);
  rf->ascent = rf->metrics.ascent();
  rf->descent = rf->metrics.descent();
  rf->height = rf->ascent + rf->descent;
  rf->internalLeading = std::max(0, rf->height - px);
  RealFont& out = *rf;
  // A diagram uses few fonts; a file with thousands of them only costs
  // realising them again.
  if (fonts.size() >= kMaxKeptFonts) fonts.clear();
  fonts.emplace(std::move(key), std::move(rf));
  lastFont = &out;
  lastLf = f.lf;
  lastStock = f.stock;
  lastHeight = deviceHeight;
  return out;
}

int Dc::Impl::Width(RealFont& rf, std::string_view text) {
  auto it = rf.widths.find(text);
  if (it != rf.widths.end()) return it->second;
  int w = rf.metrics.horizontalAdvance(AnsiToQString(text));
  if (rf.widths.size() >= kMaxKeptWidths) rf.widths.clear();
  rf.widths.emplace(std::string(text), w);
  return w;
}

const TextMask& Dc::Impl::Mask(RealFont& rf, std::string_view text) {
  auto it = rf.masks.find(text);
  if (it == rf.masks.end()) {
    // A text seen for the first time is drawn directly: one that is drawn
    // only once (an export, a printout) is cheaper so; the mask is made
    // when it comes again.
    TextMask first;
    first.direct = true;
    first.pending = true;
    if (rf.maskBytes + first.Bytes() > kMaxMaskBytes) {
      rf.masks.clear();
      rf.maskBytes = 0;
    }
    rf.maskBytes += first.Bytes();
    return rf.masks.emplace(std::string(text), first).first->second;
  }
  if (!it->second.pending) return it->second;

  // Render the text black on white with room around its cell for overhangs
  // (italics, accents, underline), then keep the pixels it set.
  TextMask mask;
  const int advance = Width(rf, text);
  const int pad = rf.height + 8;
  if (std::int64_t(advance + 2 * pad) * (rf.height + 2 * pad) > kMaxMaskCanvas) {
    // Text too large to be worth a mask (a huge font): always drawn itself.
    TextMask& direct = it->second;
    direct.pending = false;
    return direct;
  }
  QImage canvas(std::max(1, advance + 2 * pad), rf.height + 2 * pad, QImage::Format_RGB32);
  canvas.fill(0xFFFFFFFFu);
  {
    QPainter q(&canvas);
    q.setRenderHint(QPainter::Antialiasing, false);
    q.setRenderHint(QPainter::TextAntialiasing, false);
    q.setFont(rf.font);
    q.setPen(QPen(QColor(0, 0, 0)));
    q.drawText(QPoint(pad, pad + rf.ascent), AnsiToQString(text));
  }
  const int cw = canvas.width(), ch = canvas.height();
  const uchar* bits0 = canvas.constBits();
  const qsizetype stride = canvas.bytesPerLine();
  int x0 = cw, y0 = ch, x1 = -1, y1 = -1;
  for (int y = 0; y < ch; ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(bits0 + y * stride);
    QRgb all = 0xFFFFFFFFu;
    for (int x = 0; x < cw; ++x) all &= row[x];
    if (all == 0xFFFFFFFFu) continue;  // a blank row
    for (int x = 0; x < cw; ++x) {
      if (row[x] == 0xFFFFFFFFu) continue;
      if (row[x] != 0xFF000000u) mask.direct = true;
      x0 = std::min(x0, x);
      x1 = std::max(x1, x);
      y0 = std::min(y0, y);
      y1 = std::max(y1, y);
    }
  }
  if (!mask.direct && x1 >= 0) {
    mask.dx = x0 - pad;
    mask.dy = y0 - pad;
    mask.width = x1 - x0 + 1;
    mask.height = y1 - y0 + 1;
    mask.wordsPerRow = (mask.width + 31) / 32;
    mask.bits.assign(static_cast<std::size_t>(mask.wordsPerRow) * mask.height, 0);
    for (int y = 0; y < mask.height; ++y) {
      const QRgb* row = reinterpret_cast<const QRgb*>(bits0 + (y0 + y) * stride);
      std::uint32_t* bits = mask.bits.data() + static_cast<std::size_t>(y) * mask.wordsPerRow;
      for (int x = 0; x < mask.width; ++x)
        if (row[x0 + x] != 0xFFFFFFFFu) bits[x >> 5] |= 1u << (x & 31);
    }
  }
  rf.maskBytes -= it->second.Bytes();
  if (rf.maskBytes + mask.Bytes() > kMaxMaskBytes) {
    rf.masks.clear();
    rf.maskBytes = 0;
    it = rf.masks.emplace(std::string(text), TextMask{}).first;
  }
  rf.maskBytes += mask.Bytes();
  it->second = std::move(mask);
  return it->second;
}

namespace {
struct FontRequest {
  int deviceHeight;
  bool cell;
  int weight;
};
}  // namespace

static FontRequest RequestFor(const Font& f, int logPixelsY, int vpY, int winY) {
  if (f.stock || f.lf.lfHeight == 0) {
    // The system font: a 16-pixel cell at 96 pixels per inch.
    int h = f.stock ? logPixelsY / 6 : std::abs(MulDiv(240, vpY, winY));
    return {std::max(1, h), true, f.stock ? 400 : (f.lf.lfWeight == 0 ? 400 : f.lf.lfWeight)};
  }
  int h = std::abs(MulDiv(f.lf.lfHeight, vpY, winY));
  return {std::max(1, h), f.lf.lfHeight > 0, f.lf.lfWeight == 0 ? 400 : f.lf.lfWeight};
}

bool Dc::TextOut(int x, int y, std::string_view text) {
  if (!device_) return false;
  FontRequest req = RequestFor(state_.font, logPixelsY_, state_.vpExt.cy, state_.winExt.cy);
  RealFont& rf =
      impl_->Realise(state_.font, req.deviceHeight, req.cell, req.weight, image_ == nullptr);
  int w = impl_->Width(rf, text);
  Point d = LPtoDP(Point{x, y});
  int left = d.x;
  unsigned h = state_.textAlign & 6;
  if (h == TA_CENTER)
    left = d.x - w / 2;
  else if (h == TA_RIGHT)
    left = d.x - w;
  int top = d.y;
  unsigned v = state_.textAlign & 24;
  if (v == TA_BASELINE)
    top = d.y - rf.ascent;
  else if (v == TA_BOTTOM)
    top = d.y - rf.height;
  if (image_) {
    const TextMask& mask = impl_->Mask(rf, text);
    if (!mask.direct) {
      DrawTextMask(mask, left, top, w, rf.height);
      return true;
    }
  }
  QPainter* p = Painter();
  if (!p) return false;
  QString s = AnsiToQString(text);
  ApplyClip(*p);
  p->setCompositionMode(QPainter::CompositionMode_SourceOver);
  p->setBackgroundMode(Qt::TransparentMode);
  if (state_.bkMode == OPAQUE && w > 0)
    p->fillRect(QRect(left, top, w, rf.height), ToQColor(state_.bkColor));
  p->setFont(rf.font);
  p->setPen(QPen(ToQColor(state_.textColor)));
  p->drawText(QPoint(left, top + rf.ascent), s);
  return true;
}

void Dc::ImageClip(int* x0, int* y0, int* x1, int* y1) const {
  *x0 = 0;
  *y0 = 0;
  *x1 = image_->width();
  *y1 = image_->height();
  if (state_.clipped) {
    *x0 = std::max(*x0, state_.clipL);
    *y0 = std::max(*y0, state_.clipT);
    *x1 = std::min(*x1, state_.clipR);
    *y1 = std::min(*y1, state_.clipB);
  }
}

// The text cell (opaque mode) and the text's pixels from its mask, clipped
// to the image and the clip rectangle.
void Dc::DrawTextMask(const TextMask& mask, int left, int top, int cellWidth, int cellHeight) {
  int cx0, cy0, cx1, cy1;
  ImageClip(&cx0, &cy0, &cx1, &cy1);
  if (cx1 <= cx0 || cy1 <= cy0) return;
  uchar* bits = image_->bits();
  const qsizetype stride = image_->bytesPerLine();
  auto row = [bits, stride](int y) { return reinterpret_cast<QRgb*>(bits + y * stride); };
  if (state_.bkMode == OPAQUE && cellWidth > 0) {
    const QRgb bk = ToQRgb(state_.bkColor) | 0xFF000000u;
    int xa = std::max(left, cx0), xb = std::min(left + cellWidth, cx1);
    int ya = std::max(top, cy0), yb = std::min(top + cellHeight, cy1);
    if (xa < xb)
      for (int y = ya; y < yb; ++y) std::fill(row(y) + xa, row(y) + xb, bk);
  }
  const QRgb ink = ToQRgb(state_.textColor) | 0xFF000000u;
  const int mx = left + mask.dx, my = top + mask.dy;
  const int ya = std::max(my, cy0), yb = std::min(my + mask.height, cy1);
  const int xa = std::max(mx, cx0), xb = std::min(mx + mask.width, cx1);
  if (xa >= xb) return;
  for (int y = ya; y < yb; ++y) {
    const std::uint32_t* m = mask.bits.data() + static_cast<std::size_t>(y - my) * mask.wordsPerRow;
    QRgb* out = row(y) + mx;
    // Word by word, visiting only the set bits inside the clip.
    for (int word = (xa - mx) >> 5, last = (xb - 1 - mx) >> 5; word <= last; ++word) {
      std::uint32_t b = m[word];
      while (b) {
        int i = (word << 5) + std::countr_zero(b);
        b &= b - 1;
        if (i >= xa - mx && i < xb - mx) out[i] = ink;
      }
    }
  }
}

Size Dc::GetTextExtent(std::string_view text) const {
  FontRequest req = RequestFor(state_.font, logPixelsY_, state_.vpExt.cy, state_.winExt.cy);
  RealFont& rf =
      impl_->Realise(state_.font, req.deviceHeight, req.cell, req.weight, image_ == nullptr);
  int w = impl_->Width(rf, text);
  return Size{std::abs(MulDiv(w, state_.winExt.cx, state_.vpExt.cx)),
              std::abs(MulDiv(rf.height, state_.winExt.cy, state_.vpExt.cy))};
}

TextMetric Dc::GetTextMetrics() const {
  FontRequest req = RequestFor(state_.font, logPixelsY_, state_.vpExt.cy, state_.winExt.cy);
  RealFont& rf =
      impl_->Realise(state_.font, req.deviceHeight, req.cell, req.weight, image_ == nullptr);
  auto ly = [this](int v) { return std::abs(MulDiv(v, state_.winExt.cy, state_.vpExt.cy)); };
  auto lx = [this](int v) { return std::abs(MulDiv(v, state_.winExt.cx, state_.vpExt.cx)); };
  TextMetric tm;
  tm.tmHeight = ly(rf.height);
  tm.tmAscent = ly(rf.ascent);
  tm.tmDescent = ly(rf.descent);
  tm.tmInternalLeading = ly(rf.internalLeading);
  tm.tmExternalLeading = ly(std::max(0, rf.metrics.leading()));
  tm.tmAveCharWidth = lx(rf.metrics.averageCharWidth());
  return tm;
}

}  // namespace orv
