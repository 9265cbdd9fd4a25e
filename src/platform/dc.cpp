#include "platform/dc.h"

#include <atomic>
#include <mutex>
#include <span>

#include "platform/dcimpl.h"

namespace orv {

using namespace dc_detail;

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

namespace {
std::atomic<std::uint64_t> writeStamps{0};
}  // namespace

std::uint64_t Dc::LastWrite() const {
  if (written_) {
    lastWrite_ = writeStamps.fetch_add(1, std::memory_order_relaxed) + 1;
    written_ = false;
  }
  return lastWrite_;
}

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

bool Dc::Begin() { return Painter() != nullptr; }

QPainter* Dc::Painter() {
  if (!device_) return nullptr;
  Wrote();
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
  return {MapCoord(static_cast<long long>(p.x) - state_.winOrg.x, state_.vpExt.cx, state_.winExt.cx, state_.vpOrg.x),
          MapCoord(static_cast<long long>(p.y) - state_.winOrg.y, state_.vpExt.cy, state_.winExt.cy, state_.vpOrg.y)};
}

Point Dc::DPtoLP(Point p) const {
  return {MapCoord(static_cast<long long>(p.x) - state_.vpOrg.x, state_.winExt.cx, state_.vpExt.cx, state_.winOrg.x),
          MapCoord(static_cast<long long>(p.y) - state_.vpOrg.y, state_.winExt.cy, state_.vpExt.cy, state_.winOrg.y)};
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
  return Rect16{ClampI16(a.x), ClampI16(a.y), ClampI16(b.x), ClampI16(b.y)};
}

Rect16 Dc::DPtoLP(const Rect16& r) const {
  Point a = DPtoLP(Point{r.left, r.top});
  Point b = DPtoLP(Point{r.right, r.bottom});
  return Rect16{ClampI16(a.x), ClampI16(a.y), ClampI16(b.x), ClampI16(b.y)};
}

int Dc::DeviceLength(int logicalX) const {
  if (IsScaled())
    return std::abs(MapCoord(logicalX, state_.vpExt.cx * scaleNum_, state_.winExt.cx * scaleDen_, 0));
  return std::abs(MulDiv(logicalX, state_.vpExt.cx, state_.winExt.cx));
}

void Dc::SetDeviceScale(int num, int den) {
  if (num <= 0 || den <= 0) num = den = 1;
  scaleNum_ = num;
  scaleDen_ = den;
}

int Dc::Scaled(int v) const { return IsScaled() ? MulDiv(v, scaleNum_, scaleDen_) : v; }

int Dc::PixelsPerInchX() const { return Scaled(logPixelsX_); }
int Dc::PixelsPerInchY() const { return Scaled(logPixelsY_); }

Point Dc::ToDevice(Point p) const {
  if (!IsScaled()) return LPtoDP(p);
  return {MapCoord(static_cast<long long>(p.x) - state_.winOrg.x, state_.vpExt.cx * scaleNum_,
                   state_.winExt.cx * scaleDen_, Scaled(state_.vpOrg.x)),
          MapCoord(static_cast<long long>(p.y) - state_.winOrg.y, state_.vpExt.cy * scaleNum_,
                   state_.winExt.cy * scaleDen_, Scaled(state_.vpOrg.y))};
}

bool Dc::ClipsEverything() const { return image_ && ClippedAway(0, 0, image_->width(), image_->height()); }

Point Dc::ImageToLP(Point p) const {
  if (!IsScaled()) return DPtoLP(p);
  return {MapCoord(static_cast<long long>(p.x) - Scaled(state_.vpOrg.x), state_.winExt.cx * scaleDen_,
                   state_.vpExt.cx * scaleNum_, state_.winOrg.x),
          MapCoord(static_cast<long long>(p.y) - Scaled(state_.vpOrg.y), state_.winExt.cy * scaleDen_,
                   state_.vpExt.cy * scaleNum_, state_.winOrg.y)};
}

Size Dc::PixelExtent(int x, int y, int w, int h) const {
  const Point a = ToDevice(Point{x, y}), b = ToDevice(Point{x + w, y + h});
  return Size{std::abs(b.x - a.x), std::abs(b.y - a.y)};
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

int Dc::SaveDC() {
  saved_.push_back(state_);
  return static_cast<int>(saved_.size());
}

bool Dc::RestoreDC(int level) {
  int n = static_cast<int>(saved_.size());
  int target = level < 0 ? n + level + 1 : level;  // the level to return to
  if (target < 1 || target > n) return false;
  state_ = std::move(saved_[target - 1]);
  saved_.resize(target - 1);
  return true;
}

void Dc::IntersectClipRect(int l, int t, int r, int b) {
  Point a = ToDevice(Point{l, t});
  Point c = ToDevice(Point{r, b});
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

void Dc::IntersectDeviceClipRect(int x0, int y0, int x1, int y1) {
  if (state_.clipped) {
    x0 = std::max(x0, state_.clipL);
    y0 = std::max(y0, state_.clipT);
    x1 = std::min(x1, state_.clipR);
    y1 = std::min(y1, state_.clipB);
  }
  state_.clipped = true;
  state_.clipL = x0;
  state_.clipT = y0;
  state_.clipR = std::max(x0, x1);
  state_.clipB = std::max(y0, y1);
}

void Dc::CopyStateFrom(const Dc& other) {
  state_ = other.state_;
  logPixelsX_ = other.logPixelsX_;
  logPixelsY_ = other.logPixelsY_;
  printer_ = other.printer_;
  scaleNum_ = other.scaleNum_;
  scaleDen_ = other.scaleDen_;
  partOfLarger_ = other.partOfLarger_;
}

unsigned char* Dc::SharePixels() {
  if (!image_) return nullptr;
  Unrecordable();
  Flush();
  Wrote();
  return image_->bits();
}

void Dc::ClearClip() {
  state_.clipped = false;
  state_.region.reset();
}

void Dc::IntersectClipRects(const std::vector<Rect16>& rects) {
  // The pieces both regions share (pairwise overlaps of two sets of
  // rectangles that do not overlap among themselves do not overlap).
  auto region = std::make_shared<std::vector<Rect16>>();
  int l = 0, t = 0, r = 0, b = 0;
  auto add = [&](int x0, int y0, int x1, int y1) {
    if (x1 <= x0 || y1 <= y0) return;
    if (region->empty()) {
      l = x0, t = y0, r = x1, b = y1;
    } else {
      l = std::min(l, x0), t = std::min(t, y0), r = std::max(r, x1), b = std::max(b, y1);
    }
    region->push_back(Rect16{static_cast<i16>(x0), static_cast<i16>(y0), static_cast<i16>(x1),
                             static_cast<i16>(y1)});
  };
  for (const Rect16& given : rects) {
    // In image pixels: edges that pieces share stay shared.
    const Rect16 n{ClampI16(Scaled(given.left)), ClampI16(Scaled(given.top)), ClampI16(Scaled(given.right)),
                   ClampI16(Scaled(given.bottom))};
    if (!state_.region) {
      add(n.left, n.top, n.right, n.bottom);
      continue;
    }
    for (const Rect16& o : *state_.region)
      add(std::max(n.left, o.left), std::max(n.top, o.top), std::min(n.right, o.right),
          std::min(n.bottom, o.bottom));
  }
  // The clip rectangle narrows to the region's bounding box.
  IntersectDeviceClipRect(l, t, r, b);
  state_.region = std::move(region);
}

void Dc::ApplyClip(QPainter& p) const {
  if (state_.clipped)
    p.setClipRect(QRect(state_.clipL, state_.clipT, state_.clipR - state_.clipL,
                        state_.clipB - state_.clipT));
  else
    p.setClipping(false);
}

// The dashes and gaps of a thin styled pen, in screen pixels; empty for a
// solid one.
static std::span<const int> PenDashes(int style) {
  static constexpr int kDash[] = {18, 6}, kDot[] = {3, 3}, kDashDot[] = {9, 6, 3, 6},
                       kDashDotDot[] = {9, 3, 3, 3, 3, 3};
  switch (style) {
    case PS_DASH: return kDash;
    case PS_DOT: return kDot;
    case PS_DASHDOT: return kDashDot;
    case PS_DASHDOTDOT: return kDashDotDot;
    default: return {};
  }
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
      for (int d : PenDashes(state_.pen.style)) dashes.push_back(d);
      if (!dashes.isEmpty()) {
        // The pattern is in screen pixels; a finer device stretches it.
        const int ppi = PixelsPerInchX();
        if ((!raster && ppi > 96) || (raster && ppi != 96))
          for (qreal& d : dashes) d = d * ppi / 96.0;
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

namespace {

// The pixels of a wide line across or down an image as the painter draws
// it (round ends): per row (across) or column (down) of the line, runs
// along it, each between the two ends or at one of them. The painter's
// pixels depend only on the width, the direction and the length, not on
// where the line lies, and past a length where the round ends stand apart
// only the runs between the ends grow; so each width and direction is
// rasterised once on a line that long and set from that at any place.
struct WideRun {
  enum Kind { kBetween, kAtLow, kAtHigh };
  int offset;  // rows (across) or columns (down) from the line's own
  Kind kind;
  int from, to;  // along the line: from the low or high end (to exclusive)
};
struct WideLine {
  int length = 0;  // lines at least this long are set from the runs
  std::vector<WideRun> runs;
};

// Pens up to this wide (device pixels) have their lines kept as runs.
constexpr int kMaxKeptWideLine = 32;

// Room around the line on the image it is rasterised on, and around a line
// set from runs on its image: the painter cuts a line that crosses an
// image's edges at those edges.
int WidePad(int w) { return 2 * w + 8; }
// The shortest line set from runs (the length they are learned on).
int WideRunLength(int w) { return 4 * w + 16; }

void LearnWideLine(WideLine& line, int w, bool down, bool backward);

// The runs of a width and direction, learned once by whichever thread
// asks first.
const WideLine& WideLinePixels(int w, bool down, bool backward) {
  static std::vector<WideLine> kept(std::size_t(kMaxKeptWideLine + 1) * 4);
  static std::array<std::once_flag, std::size_t(kMaxKeptWideLine + 1) * 4> learned;
  const std::size_t index = std::size_t(w) * 4 + (down ? 2 : 0) + (backward ? 1 : 0);
  WideLine& line = kept[index];
  std::call_once(learned[index], [&] { LearnWideLine(line, w, down, backward); });
  return line;
}

void LearnWideLine(WideLine& line, int w, bool down, bool backward) {
  const int length = WideRunLength(w), pad = WidePad(w);
  const int along = length + 2 * pad, across = 2 * pad + 1;
  QImage canvas(down ? across : along, down ? along : across, QImage::Format_RGB32);
  canvas.fill(0xFFFFFFFFu);
  {
    QPainter q(&canvas);
    q.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(QColor(0, 0, 0));
    pen.setWidth(w);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    q.setPen(pen);
    const QPoint low(pad, pad);
    const QPoint high = down ? QPoint(pad, pad + length) : QPoint(pad + length, pad);
    if (backward)
      q.drawLine(high, low);
    else
      q.drawLine(low, high);
  }
  const int low = pad, high = pad + length, middle = pad + length / 2;
  auto inked = [&](int offset, int at) {
    return (down ? canvas.pixel(offset, at) : canvas.pixel(at, offset)) != 0xFFFFFFFFu;
  };
  for (int offset = 0; offset < across; ++offset) {
    for (int at = 0; at < along;) {
      if (!inked(offset, at)) {
        ++at;
        continue;
      }
      const int from = at;
      while (at < along && inked(offset, at)) ++at;
      WideRun run{offset - pad, WideRun::kBetween, from - low, at - high};
      if (at <= middle)
        run = WideRun{offset - pad, WideRun::kAtLow, from - low, at - low};
      else if (from > middle)
        run = WideRun{offset - pad, WideRun::kAtHigh, from - high, at - high};
      line.runs.push_back(run);
    }
  }
  line.length = length;
}

}  // namespace

bool Dc::LineTo(int x, int y) {
  if (recording_ && image_) {
    // Its pixels lie within the pen's width (and round ends) of it.
    const Point a = ToDevice(state_.pos), b = ToDevice(Point{x, y});
    const int reach = 2 * DeviceLength(state_.pen.width) + 8;
    RecordedCall& call = Record(kRecordedLineTo, std::min(a.y, b.y) - reach, std::max(a.y, b.y) + reach + 1);
    call.a[0] = x, call.a[1] = y, call.a[2] = state_.pos.x, call.a[3] = state_.pos.y;
    state_.pos = {x, y};
    return true;
  }
  if (state_.region) return InEachClipRect([&] { return LineTo(x, y); });
  Point a = ToDevice(state_.pos);
  Point b = ToDevice(Point{x, y});
  state_.pos = {x, y};
  // A thin line across or down an image, the bulk of connection routes, is
  // set directly: the pixels from the lower end up to, not including, the
  // higher one, as the painter draws it. A styled line's pattern starts at
  // the first pixel from its start point on (the start point itself when
  // it is the lower end, the pixel before it when it is the higher one).
  // The pattern is in screen pixels: stretched on a finer image, as the
  // painter's is.
  std::span<const int> dashes = PenDashes(state_.pen.style);
  int stretched[6];
  if (!dashes.empty() && PixelsPerInchX() != 96) {
    const int ppi = PixelsPerInchX();
    for (std::size_t i = 0; i < dashes.size(); ++i)
      stretched[i] = std::max(1, static_cast<int>(std::lround(dashes[i] * ppi / 96.0)));
    dashes = std::span<const int>(stretched, dashes.size());
  }
  if (image_ && (a.x == b.x || a.y == b.y) && a != b && state_.rop2 == R2_COPYPEN &&
      (state_.pen.style == PS_SOLID || !dashes.empty()) && DeviceLength(state_.pen.width) <= 1) {
    int cx0, cy0, cx1, cy1;
    DeviceClip(&cx0, &cy0, &cx1, &cy1);
    const QRgb ink = ToQRgb(state_.pen.color) | 0xFF000000u;
    const bool across = a.y == b.y;
    const int fixed = across ? a.y : a.x;
    if (across ? fixed < cy0 || fixed >= cy1 : fixed < cx0 || fixed >= cx1) return true;
    const int from = across ? a.x : a.y, to = across ? b.x : b.y;
    const int lo = std::max(std::min(from, to), across ? cx0 : cy0);
    const int hi = std::min(std::max(from, to), across ? cx1 : cy1);
    if (lo >= hi) return true;
    uchar* bits = image_->bits();
    const qsizetype stride = image_->bytesPerLine();
    auto pixel = [&](int at) -> QRgb& {
      return across ? reinterpret_cast<QRgb*>(bits + fixed * stride)[at]
                    : reinterpret_cast<QRgb*>(bits + at * stride)[fixed];
    };
    if (dashes.empty()) {
      if (across)
        FillPixels(&pixel(lo), hi - lo, ink);
      else
        for (int at = lo; at < hi; ++at) pixel(at) = ink;
      return true;
    }
    const bool opaque = state_.bkMode == OPAQUE;
    const QRgb gap = ToQRgb(state_.bkColor) | 0xFF000000u;
    int period = 0;
    for (int d : dashes) period += d;
    const int step = to > from ? 1 : -1;
    const int first = step > 0 ? from : from - 1;  // the pattern's first pixel
    for (int at = lo; at < hi; ++at) {
      int phase = ((at - first) * step) % period;
      std::size_t i = 0;
      while (phase >= dashes[i]) phase -= dashes[i++];
      if (i % 2 == 0)
        pixel(at) = ink;
      else if (opaque)
        pixel(at) = gap;
    }
    return true;
  }
  const int w = DeviceLength(state_.pen.width);
  if (w > 1 && (a.x == b.x || a.y == b.y) && a != b && state_.rop2 != R2_NOP &&
      state_.pen.style != PS_NULL) {
    // A wide line across or down the page (a long connection) is cut short
    // well outside the area it can change (w + 4 pixels do), so that only
    // the piece that shows is set or outlined: its pixels there are the
    // same. On an image a piece cut is left long enough to be set from
    // runs; vector output keeps the cut it always had.
    int cx0, cy0, cx1, cy1;
    DeviceClip(&cx0, &cy0, &cx1, &cy1);
    const int room = image_ ? std::max(w + 4, WideRunLength(w)) : w + 4;
    int& from = a.y == b.y ? a.x : a.y;
    int& to = a.y == b.y ? b.x : b.y;
    const int lo = (a.y == b.y ? cx0 : cy0) - room, hi = (a.y == b.y ? cx1 : cy1) + room;
    if (std::max(from, to) < lo || std::min(from, to) > hi) return true;
    from = std::clamp(from, lo, hi);
    to = std::clamp(to, lo, hi);
  }
  // A wide line across or down an image, well inside it, is set from the
  // painter's runs for its width and direction.
  if (image_ && image_->format() == QImage::Format_RGB32 && (a.x == b.x || a.y == b.y) && a != b &&
      state_.rop2 == R2_COPYPEN && state_.pen.style != PS_NULL && w > 1 && w <= kMaxKeptWideLine) {
    const bool down = a.x == b.x;
    const int from = down ? a.y : a.x, to = down ? b.y : b.x, fixed = down ? a.x : a.y;
    const int low = std::min(from, to), high = std::max(from, to), pad = WidePad(w);
    const int along = down ? image_->height() : image_->width();
    const int across = down ? image_->width() : image_->height();
    const WideLine& line = WideLinePixels(w, down, to < from);
    if (high - low >= line.length &&
        (partOfLarger_ || (low >= pad && high + pad <= along && fixed >= pad && fixed + pad < across))) {
      int cx0, cy0, cx1, cy1;
      DeviceClip(&cx0, &cy0, &cx1, &cy1);
      const int alongMin = down ? cy0 : cx0, alongMax = down ? cy1 : cx1;
      const int acrossMin = down ? cx0 : cy0, acrossMax = down ? cx1 : cy1;
      const QRgb ink = ToQRgb(state_.pen.color) | 0xFF000000u;
      uchar* bits = image_->bits();
      const qsizetype stride = image_->bytesPerLine();
      // Down the page the columns are set together, row by row: one pass
      // over the rows instead of one per column.
      struct Span {
        int at, s0, s1;
      };
      Span spans[4 * kMaxKeptWideLine + 8];
      int count = 0, first = alongMax, last = alongMin;
      for (const WideRun& run : line.runs) {
        const int at = fixed + run.offset;
        if (at < acrossMin || at >= acrossMax) continue;
        const int base0 = run.kind == WideRun::kAtHigh ? high : low;
        const int base1 = run.kind == WideRun::kAtLow ? low : high;
        const int s0 = std::max(base0 + run.from, alongMin), s1 = std::min(base1 + run.to, alongMax);
        if (s0 >= s1) continue;
        if (!down) {
          QRgb* row = reinterpret_cast<QRgb*>(bits + at * stride);
          FillPixels(row + s0, s1 - s0, ink);
        } else if (count < static_cast<int>(std::size(spans))) {
          spans[count++] = Span{at, s0, s1};
          first = std::min(first, s0);
          last = std::max(last, s1);
        } else {
          for (int y = s0; y < s1; ++y) reinterpret_cast<QRgb*>(bits + y * stride)[at] = ink;
        }
      }
      for (int y = first; y < last; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(bits + y * stride);
        for (int i = 0; i < count; ++i)
          if (y >= spans[i].s0 && y < spans[i].s1) row[spans[i].at] = ink;
      }
      return true;
    }
  }
  // A line wholly outside the clip, with its width and ends around it, sets
  // nothing.
  if (ClippedAway(std::min(a.x, b.x) - w - 4, std::min(a.y, b.y) - w - 4, std::max(a.x, b.x) + w + 5,
                  std::max(a.y, b.y) + w + 5))
    return true;
  QPainter* p = Painter();
  if (!p) return false;
  if (state_.rop2 == R2_NOP || state_.pen.style == PS_NULL) return true;
  ApplyPen(*p, false);
  if (a == b) return true;
  p->drawLine(QPoint(a.x, a.y), QPoint(b.x, b.y));
  return true;
}


// The image rows a figure in the box (l, t, r, b) may set, with its pen.
static void FigureRows(const Point& a, const Point& b, int pen, int* y0, int* y1) {
  *y0 = std::min(a.y, b.y) - pen - 4;
  *y1 = std::max(a.y, b.y) + pen + 5;
}

bool Dc::Rectangle(int l, int t, int r, int b) {
  if (recording_ && image_) {
    int y0, y1;
    FigureRows(ToDevice(Point{l, t}), ToDevice(Point{r, b}), DeviceLength(state_.pen.width), &y0, &y1);
    RecordedCall& call = Record(kRecordedRectangle, y0, y1);
    call.a[0] = l, call.a[1] = t, call.a[2] = r, call.a[3] = b;
    return true;
  }
  if (state_.region) return InEachClipRect([&] { return Rectangle(l, t, r, b); });
  QPainter* p = Painter();
  if (!p) return false;
  if (state_.rop2 == R2_NOP) return true;
  DeviceRect d = Normalized(ToDevice(Point{l, t}), ToDevice(Point{r, b}));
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
  if (recording_ && image_) {
    int y0, y1;
    FigureRows(ToDevice(Point{l, t}), ToDevice(Point{r, b}), DeviceLength(state_.pen.width), &y0, &y1);
    RecordedCall& call = Record(kRecordedRoundRect, y0, y1);
    call.a[0] = l, call.a[1] = t, call.a[2] = r, call.a[3] = b, call.a[4] = ellipseWidth, call.a[5] = ellipseHeight;
    return true;
  }
  if (state_.region)
    return InEachClipRect([&] { return RoundRect(l, t, r, b, ellipseWidth, ellipseHeight); });
  QPainter* p = Painter();
  if (!p) return false;
  if (state_.rop2 == R2_NOP) return true;
  DeviceRect d = Normalized(ToDevice(Point{l, t}), ToDevice(Point{r, b}));
  if (d.x1 - d.x0 < 1 || d.y1 - d.y0 < 1) return true;
  int ew = std::abs(MapCoord(ellipseWidth, state_.vpExt.cx * scaleNum_, state_.winExt.cx * scaleDen_, 0));
  int eh = std::abs(MapCoord(ellipseHeight, state_.vpExt.cy * scaleNum_, state_.winExt.cy * scaleDen_, 0));
  ApplyPen(*p, true);
  p->drawRoundedRect(QRectF(d.x0, d.y0, d.x1 - d.x0 - 1, d.y1 - d.y0 - 1), ew / 2.0, eh / 2.0,
                     Qt::AbsoluteSize);
  return true;
}

bool Dc::Ellipse(int l, int t, int r, int b) {
  if (recording_ && image_) {
    int y0, y1;
    FigureRows(ToDevice(Point{l, t}), ToDevice(Point{r, b}), DeviceLength(state_.pen.width), &y0, &y1);
    RecordedCall& call = Record(kRecordedEllipse, y0, y1);
    call.a[0] = l, call.a[1] = t, call.a[2] = r, call.a[3] = b;
    return true;
  }
  if (state_.region) return InEachClipRect([&] { return Ellipse(l, t, r, b); });
  QPainter* p = Painter();
  if (!p) return false;
  if (state_.rop2 == R2_NOP) return true;
  DeviceRect d = Normalized(ToDevice(Point{l, t}), ToDevice(Point{r, b}));
  if (d.x1 - d.x0 < 1 || d.y1 - d.y0 < 1) return true;
  ApplyPen(*p, true);
  p->drawEllipse(QRect(d.x0, d.y0, d.x1 - d.x0 - 1, d.y1 - d.y0 - 1));
  return true;
}

bool Dc::Polygon(const Point* points, int count) {
  if (recording_ && image_ && count >= 2) {
    int top = INT32_MAX, bottom = INT32_MIN;
    for (int i = 0; i < count; ++i) {
      const int y = ToDevice(points[i]).y;
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
    int y0, y1;
    FigureRows(Point{0, top}, Point{0, bottom}, DeviceLength(state_.pen.width), &y0, &y1);
    auto& kept = recording_->impl_->points;
    kept.emplace_back(points, points + count);
    RecordedCall& call = Record(kRecordedPolygon, y0, y1);
    call.data = &kept.back();
    return true;
  }
  if (state_.region) return InEachClipRect([&] { return Polygon(points, count); });
  if (count < 2) return false;
  QPainter* p = Painter();
  if (!p) return false;
  if (state_.rop2 == R2_NOP) return true;
  QPolygon poly;
  for (int i = 0; i < count; ++i) {
    Point d = ToDevice(points[i]);
    poly << QPoint(d.x, d.y);
  }
  ApplyPen(*p, true);
  p->drawPolygon(poly, Qt::OddEvenFill);
  return true;
}

namespace {

// The pixels of a thin solid arc, as rows of runs relative to the top left
// of its bounding rectangle. The painter's pixels of an arc depend only on
// the rectangle's size and the two angles, not on where it lies, so each
// arc is rasterised once (on a small image of its own) and then set where
// it is drawn: rounded corners of connections come in a few sizes only.
struct ArcKey {
  int width, height, start, span;
  bool operator==(const ArcKey&) const = default;
};
struct ArcKeyHash {
  std::size_t operator()(const ArcKey& k) const {
    std::size_t h = std::hash<int>{}(k.width);
    for (int v : {k.height, k.start, k.span}) h = h * 1000003u ^ std::hash<int>{}(v);
    return h;
  }
};
struct ArcRun {
  int y, x0, x1;  // x1 exclusive
};
using ArcRuns = std::vector<ArcRun>;

// Arcs up to this size (device pixels each way) are kept as runs.
constexpr int kMaxKeptArc = 256;
// Room around the arc on the image it is rasterised on, so that the
// painter never cuts it at that image's edges.
constexpr int kArcPad = 8;

// Shared by every thread: the runs stay while a caller holds them.
std::shared_ptr<const ArcRuns> ArcPixels(const ArcKey& key) {
  static std::mutex mutex;
  static LruCache<ArcKey, std::shared_ptr<const ArcRuns>, ArcKeyHash> cache(
      std::size_t(4) << 20, [](const std::shared_ptr<const ArcRuns>& r) { return r->size() * sizeof(ArcRun) + 64; });
  {
    std::lock_guard<std::mutex> lock(mutex);
    if (const std::shared_ptr<const ArcRuns>* kept = cache.Find(key)) return *kept;
  }
  QImage canvas(key.width + 2 * kArcPad, key.height + 2 * kArcPad, QImage::Format_RGB32);
  canvas.fill(0xFFFFFFFFu);
  {
    QPainter q(&canvas);
    q.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(QColor(0, 0, 0));
    pen.setWidth(0);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    q.setPen(pen);
    q.setBrush(Qt::NoBrush);
    q.drawArc(QRectF(kArcPad, kArcPad, key.width - 1, key.height - 1), key.start, key.span);
  }
  ArcRuns runs;
  for (int y = 0; y < canvas.height(); ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
    for (int x = 0; x < canvas.width();) {
      if (row[x] == 0xFFFFFFFFu) {
        ++x;
        continue;
      }
      const int from = x;
      while (x < canvas.width() && row[x] != 0xFFFFFFFFu) ++x;
      runs.push_back(ArcRun{y - kArcPad, from - kArcPad, x - kArcPad});
    }
  }
  std::lock_guard<std::mutex> lock(mutex);
  if (const std::shared_ptr<const ArcRuns>* kept = cache.Find(key)) return *kept;
  return cache.Keep(key, std::make_shared<const ArcRuns>(std::move(runs)));
}

}  // namespace

bool Dc::Arc(int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
  if (recording_ && image_) {
    int y0, y1;
    FigureRows(ToDevice(Point{l, t}), ToDevice(Point{r, b}), DeviceLength(state_.pen.width), &y0, &y1);
    RecordedCall& call = Record(kRecordedArc, y0, y1);
    const int args[8] = {l, t, r, b, xs, ys, xe, ye};
    std::copy(std::begin(args), std::end(args), call.a);
    return true;
  }
  if (state_.region) return InEachClipRect([&] { return Arc(l, t, r, b, xs, ys, xe, ye); });
  const bool thinSolid = image_ && !image_->isNull() && image_->format() == QImage::Format_RGB32 &&
                         state_.rop2 == R2_COPYPEN && state_.pen.style == PS_SOLID &&
                         DeviceLength(state_.pen.width) <= 1;
  if (!thinSolid) {
    QPainter* p = Painter();
    if (!p) return false;
    if (state_.rop2 == R2_NOP || state_.pen.style == PS_NULL) return true;
  }
  DeviceRect d = Normalized(ToDevice(Point{l, t}), ToDevice(Point{r, b}));
  if (d.x1 - d.x0 < 1 || d.y1 - d.y0 < 1) return true;
  double cx = (d.x0 + d.x1) / 2.0, cy = (d.y0 + d.y1) / 2.0;
  Point s = ToDevice(Point{xs, ys});
  Point e = ToDevice(Point{xe, ye});
  // Angles as seen on the device (y down), counter-clockwise positive.
  double a0 = std::atan2(-(s.y - cy), s.x - cx) * 180.0 / M_PI;
  double a1 = std::atan2(-(e.y - cy), e.x - cx) * 180.0 / M_PI;
  double span = a1 - a0;
  while (span <= 0) span += 360.0;
  while (span > 360.0) span -= 360.0;
  const int start16 = static_cast<int>(std::lround(a0 * 16));
  const int span16 = static_cast<int>(std::lround(span * 16));
  const int w = d.x1 - d.x0, h = d.y1 - d.y0;
  // Only an arc well inside the image: the painter cuts one that crosses the
  // image's edges at those edges, which moves some of its pixels.
  if (thinSolid && w <= kMaxKeptArc && h <= kMaxKeptArc &&
      (partOfLarger_ || (d.x0 >= kArcPad && d.y0 >= kArcPad && d.x1 + kArcPad <= image_->width() &&
                         d.y1 + kArcPad <= image_->height()))) {
    int cx0, cy0, cx1, cy1;
    DeviceClip(&cx0, &cy0, &cx1, &cy1);
    const QRgb ink = ToQRgb(state_.pen.color) | 0xFF000000u;
    const std::shared_ptr<const ArcRuns> runs = ArcPixels(ArcKey{w, h, start16, span16});
    for (const ArcRun& run : *runs) {
      const int y = d.y0 + run.y;
      if (y < cy0 || y >= cy1) continue;
      const int x0 = std::max(d.x0 + run.x0, cx0), x1 = std::min(d.x0 + run.x1, cx1);
      if (x0 < x1) {
        QRgb* row = reinterpret_cast<QRgb*>(image_->scanLine(y));
        FillPixels(row + x0, x1 - x0, ink);
      }
    }
    return true;
  }
  const int pen = DeviceLength(state_.pen.width);
  if (ClippedAway(d.x0 - pen - 4, d.y0 - pen - 4, d.x1 + pen + 4, d.y1 + pen + 4)) return true;
  QPainter* p = Painter();
  if (!p) return false;
  ApplyPen(*p, false);
  p->drawArc(QRectF(d.x0, d.y0, w - 1, h - 1), start16, span16);
  return true;
}

}  // namespace orv
