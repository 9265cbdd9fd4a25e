#include "platform/dc.h"
#include "platform/dcimpl.h"

#include <QCoreApplication>
#include <QFontDatabase>

namespace orv {

using namespace dc_detail;

// ---- Text ------------------------------------------------------------------

namespace {

// What tells two LOGFONT requests apart: all 50 bytes, the stock flag and
// how the device height was asked for.
FontCache::ResolvedKey FontKey(const Font& f, int deviceHeight, bool cellHeight, int weight, bool vector) {
  FontCache::ResolvedKey key;
  static_assert(sizeof(LogFont) + 2 * sizeof(int) + 3 <= sizeof key.bytes);
  char* p = key.bytes.data();
  std::memcpy(p, &f.lf, sizeof(LogFont));
  p += sizeof(LogFont);
  std::memcpy(p, &deviceHeight, sizeof deviceHeight);
  p += sizeof deviceHeight;
  std::memcpy(p, &weight, sizeof weight);
  p += sizeof weight;
  *p++ = f.stock ? 'S' : 'L';
  *p++ = cellHeight ? 'C' : 'E';
  *p = vector ? 'V' : 'I';
  return key;
}

// What tells two realised fonts apart: the QFont's own settings.
std::string QFontKey(const QFont& font, int px) {
  std::string key = font.family().toStdString();
  key += '/';
  key += std::to_string(px);
  key += '/';
  key += std::to_string(font.weight());
  key += font.italic() ? 'i' : 'r';
  key += font.underline() ? 'u' : '-';
  key += font.strikeOut() ? 's' : '-';
  return key;
}

std::string FaceKey(const QFont& f) {
  return f.family().toStdString() + '/' + std::to_string(f.weight()) + '/' + (f.italic() ? "i" : "r");
}

QString DefaultFamily() {
  static const QString family = QFontInfo(QGuiApplication::font()).family();
  return family;
}

void ClearFontCache() { FontCache::Instance().Clear(); }

}  // namespace

FontCache& FontCache::Instance() {
  // Never destroyed: at exit the application empties it (its post routine)
  // or, when it is not destroyed, nothing needs the fonts any more.
  static FontCache* cache = new FontCache;
  return *cache;
}

FontCacheUse FontCacheInUse() { return FontCache::Instance().Use(); }

void FontCache::Clear() {
  resolved_ = TextTable<RealFont*>();
  fonts_.clear();
  cellRatio_.clear();
  cellHeight_.clear();
  rawFaces_.clear();
  spare_.reset();
  spareWidths_.clear();
  widthCount_ = 0;
  textBytes_ = 0;
  maskBytes_ = 0;
  ++generation_;
  cleanupRegistered_ = false;
}

// (ascent + descent) / em of the face as its last measured size gave it,
// or a usual value before any.
double FontCache::CellRatio(const QFont& f) {
  auto it = cellRatio_.find(FaceKey(f));
  return it != cellRatio_.end() ? it->second : 1.15;
}

int FontCache::CellHeight(const QFont& f, int pixelSize) {
  const std::string face = FaceKey(f);
  std::string key = face + '/' + std::to_string(pixelSize);
  auto it = cellHeight_.find(key);
  if (it != cellHeight_.end()) return it->second;
  // A scalable face is measured on its raw font scaled to the size: the
  // metrics of the font realised at that size, without matching and
  // loading a font for every size tried. Other faces (bitmap strikes may
  // differ from size to size) are realised at the size. Past the bounds
  // (a file naming thousands of faces) a face's raw font and its heights
  // are made for the one question and not kept.
  auto raw = rawFaces_.find(face);
  QRawFont single;
  QRawFont* rawFont = nullptr;
  if (raw != rawFaces_.end()) {
    rawFont = &raw->second;
  } else {
    QRawFont r = QRawFont::fromFont(f);
    if (!r.isValid() || !QFontDatabase::isSmoothlyScalable(r.familyName(), r.styleName())) r = QRawFont();
    if (rawFaces_.size() < kMaxKeptFaces) {
      rawFont = &rawFaces_.emplace(face, r).first->second;
    } else {
      single = r;
      rawFont = &single;
    }
  }
  int height;
  if (rawFont->isValid()) {
    rawFont->setPixelSize(pixelSize);
    height = qRound(rawFont->ascent()) + qRound(rawFont->descent());
  } else {
    QFont sized(f);
    sized.setPixelSize(pixelSize);
    height = QFontMetrics(sized).height();
  }
  // The ratio is only where the search for a size starts: a face past the
  // bound starts from the usual one.
  if (pixelSize >= 4 && (cellRatio_.size() < kMaxKeptFaces || cellRatio_.count(face)))
    cellRatio_[face] = double(height) / pixelSize;
  if (cellHeight_.size() >= kMaxKeptCellHeights) return height;
  return cellHeight_.emplace(std::move(key), height).first->second;
}

RealFont& FontCache::Keep(const QFont& font, int px) {
  std::string key = QFontKey(font, px);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return *it->second;
  auto rf = std::make_unique<RealFont>();
  rf->font = font;
  rf->metrics = QFontMetrics(font);
  rf->ascent = rf->metrics.ascent();
  rf->descent = rf->metrics.descent();
  rf->height = rf->ascent + rf->descent;
  if (fonts_.size() >= kMaxRealFonts) {
    // More distinct fonts than any diagram draws with: this one is realised
    // for its use only.
    spare_ = std::move(rf);
    return *spare_;
  }
  return *fonts_.emplace(std::move(key), std::move(rf)).first->second;
}

RealFont& FontCache::Realise(const Font& f, int deviceHeight, bool cellHeight, int weight,
                             bool vector) {
  if (!cleanupRegistered_) {
    // Fonts belong to the application: they go before it does.
    qAddPostRoutine(ClearFontCache);
    cleanupRegistered_ = true;
  }
  const ResolvedKey key = FontKey(f, deviceHeight, cellHeight, weight, vector);
  if (RealFont* const* found = resolved_.Find(key.View())) return **found;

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
  // A font is never realised taller than kMaxFontPixels: a file may ask for
  // 32,767 twips, which on a fine vector device is tens of thousands of
  // pixels that no page can show, and fonts grown that far stop growing.
  const int height = std::clamp(deviceHeight, 1, kMaxFontPixels);
  int px = height;
  if (cellHeight) {
    // The height asked for is the cell (ascent + descent): the largest em
    // size whose cell fits. The estimate from the face's cell ratio is
    // mostly right or one off; steps growing from it, then halving, settle
    // the rest. Each size measured is a face loaded, so the first steps
    // measure only the sizes next to the estimate.
    auto fits = [&](int size) { return size <= 1 || CellHeight(font, size) <= height; };
    px = std::clamp(static_cast<int>(std::lround(height / CellRatio(font))), 1, height);
    int lo, hi;  // fits(lo), and the answer lies in [lo, hi]
    if (fits(px)) {
      lo = px;
      hi = height;
      for (int step = 1; lo < hi; step *= 2) {
        const int probe = std::min(lo + step, hi);
        if (!fits(probe)) {
          hi = probe - 1;
          break;
        }
        lo = probe;
      }
    } else {
      int failed = px;
      for (int step = 1;; step *= 2) {
        const int probe = std::max(failed - step, 1);
        if (fits(probe)) {
          lo = probe;
          hi = failed - 1;
          break;
        }
        failed = probe;
      }
    }
    while (lo < hi) {
      const int mid = lo + (hi - lo + 1) / 2;
      if (fits(mid)) lo = mid; else hi = mid - 1;
    }
    px = lo;
  }
  font.setPixelSize(px);
  RealFont& out = Keep(font, px);
  if (&out != spare_.get() && resolved_.size() < kMaxResolvedFonts)
    resolved_.Insert(key.View(), &out);
  return out;
}

// The font of the context realised at its device size.
RealFont& Dc::Impl::Realise(const Font& f, int deviceHeight, bool cellHeight, int weight,
                            bool vector) {
  FontCache& cache = FontCache::Instance();
  if (lastFont && lastGeneration == cache.Generation() && lastHeight == deviceHeight &&
      lastStock == f.stock && lastVector == vector &&
      std::memcmp(&lastLf, &f.lf, sizeof(LogFont)) == 0)
    return *lastFont;
  RealFont& rf = cache.Realise(f, deviceHeight, cellHeight, weight, vector);
  lastFont = &rf;
  lastGeneration = cache.Generation();
  lastLf = f.lf;
  lastStock = f.stock;
  lastHeight = deviceHeight;
  lastVector = vector;
  return rf;
}

int FontCache::Measure(const RealFont& rf, std::string_view text) {
  return rf.metrics.horizontalAdvance(AnsiToQString(text));
}

TextEntry* FontCache::Entry(RealFont& rf, std::string_view text) {
  if (TextEntry* kept = rf.texts.Find(text)) return kept;
  if (!RoomForText(text) || &rf == spare_.get()) return nullptr;
  TextEntry entry;
  entry.width = Measure(rf, text);
  ++widthCount_;
  textBytes_ += text.size() + kKeptTextOverhead;
  return &rf.texts.Insert(text, std::move(entry));
}

TextEntry* Dc::Impl::Text(RealFont& rf, std::string_view text, int* width) {
  FontCache& cache = FontCache::Instance();
  if (textEntry && textFont == &rf && textGeneration == cache.Generation() && textText == text) {
    *width = textEntry->width;
    return textEntry;
  }
  TextEntry* entry = cache.Entry(rf, text);
  if (!entry) {
    // Not kept, nor remembered: a font realised for one use may be followed
    // by another at the same address.
    textEntry = nullptr;
    *width = FontCache::Measure(rf, text);
    return nullptr;
  }
  textFont = &rf;
  textGeneration = cache.Generation();
  textText.assign(text);
  textEntry = entry;
  *width = entry->width;
  return entry;
}

std::vector<int>* FontCache::PrefixWidths(RealFont& rf, std::string_view text, std::size_t count) {
  std::vector<int>* kept = rf.prefixes.Find(text);
  if (!kept) {
    // Past the bounds nothing more is kept: measured for this question only.
    const bool keep = RoomForText(text) && &rf != spare_.get();
    if (keep) textBytes_ += text.size() + kKeptTextOverhead;
    std::vector<int>& widths =
        keep ? rf.prefixes.Insert(text, std::vector<int>()) : spareWidths_;
    if (!keep) spareWidths_.clear();
    ExtendPrefixWidths(rf, widths, text, count, keep);
    return keep ? &widths : nullptr;
  }
  ExtendPrefixWidths(rf, *kept, text, count, true);
  return kept;
}

void FontCache::ExtendPrefixWidths(const RealFont& rf, std::vector<int>& widths, std::string_view text,
                                   std::size_t count, bool kept) {
  const std::size_t old = widths.size();
  while (widths.size() <= std::min(count, text.size()))
    widths.push_back(rf.metrics.horizontalAdvance(AnsiToQString(text.substr(0, widths.size()))));
  if (kept) widthCount_ += widths.size() - old;
}

const TextMask& FontCache::Mask(RealFont& rf, TextEntry* entry, std::string_view text) {
  if (!entry) return drawDirect_;
  TextMask& kept = entry->mask;
  if (!kept.drawn) {
    // A text drawn for the first time is drawn directly: one that is drawn
    // only once (an export, a printout) is cheaper so; the mask is made
    // when it comes again.
    TextMask first;
    first.direct = true;
    first.pending = true;
    first.drawn = true;
    if (maskBytes_ + first.Bytes() > kMaxMaskBytes) return drawDirect_;
    maskBytes_ += first.Bytes();
    kept = std::move(first);
    return kept;
  }
  if (!kept.pending) return kept;

  // Render the text black on white with room around its cell for overhangs
  // (italics, accents, underline), then keep the pixels it set.
  TextMask mask;
  mask.drawn = true;
  const int advance = entry->width;
  const int pad = rf.height + 8;
  if (std::int64_t(advance + 2 * pad) * (rf.height + 2 * pad) > kMaxMaskCanvas) {
    // Text too large to be worth a mask (a huge font): always drawn itself.
    kept.pending = false;
    return kept;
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
  if (maskBytes_ - kept.Bytes() + mask.Bytes() > kMaxMaskBytes) {
    // No room for the mask: the text stays drawn directly.
    kept.pending = false;
    return kept;
  }
  maskBytes_ = maskBytes_ - kept.Bytes() + mask.Bytes();
  kept = std::move(mask);
  return kept;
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
  if (IsScaled()) return ScaledTextOut(x, y, text);
  // The font, the text's entry and its place do not depend on the clip:
  // under a clip region they are found once and the text is set under
  // each of its rectangles.
  FontRequest req = RequestFor(state_.font, logPixelsY_, state_.vpExt.cy, state_.winExt.cy);
  RealFont& rf =
      impl_->Realise(state_.font, req.deviceHeight, req.cell, req.weight, image_ == nullptr);
  int w = 0;
  TextEntry* entry = impl_->Text(rf, text, &w);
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
  auto paint = [&]() -> bool {
    if (image_) {
      // Under an empty clip (a drawing made only to measure) nothing shows:
      // the text is neither rendered nor given a mask.
      if (ClippedAway(0, 0, image_->width(), image_->height())) return true;
      // Nor is a text whose cell, with the margin its mask is rendered with
      // around it, lies wholly outside the clip.
      const int margin = rf.height + 8;
      if (ClippedAway(left - margin, top - margin, left + std::max(w, 0) + margin, top + rf.height + margin))
        return true;
      const TextMask& mask = FontCache::Instance().Mask(rf, entry, text);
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
  };
  if (state_.region) return InEachClipRect(paint);
  return paint();
}

bool Dc::ScaledTextOut(int x, int y, std::string_view text) {
  // The cell the text measures on the unscaled device: the layout.
  const FontRequest req = RequestFor(state_.font, logPixelsY_, state_.vpExt.cy, state_.winExt.cy);
  const bool vector = image_ == nullptr;
  RealFont& unscaled = impl_->Realise(state_.font, req.deviceHeight, req.cell, req.weight, vector);
  int unscaledWidth = 0;
  impl_->Text(unscaled, text, &unscaledWidth);
  const int cellW = Scaled(unscaledWidth), cellH = Scaled(unscaled.height);
  const int cellAscent = Scaled(unscaled.ascent);
  // The text itself in the font realised at the finer height.
  if (!impl_->scaled) impl_->scaled = std::make_unique<Impl>();
  Impl& fine = *impl_->scaled;
  RealFont& rf = fine.Realise(state_.font, std::max(1, Scaled(req.deviceHeight)), req.cell, req.weight, vector);
  int w = 0;
  TextEntry* entry = fine.Text(rf, text, &w);
  const Point d = ToDevice(Point{x, y});
  const unsigned h = state_.textAlign & 6, v = state_.textAlign & 24;
  const int cellLeft = h == TA_CENTER ? d.x - cellW / 2 : h == TA_RIGHT ? d.x - cellW : d.x;
  const int cellTop = v == TA_BASELINE ? d.y - cellAscent : v == TA_BOTTOM ? d.y - cellH : d.y;
  const int left = h == TA_CENTER ? cellLeft + (cellW - w) / 2 : h == TA_RIGHT ? cellLeft + cellW - w : cellLeft;
  const int top = cellTop + cellAscent - rf.ascent;

  // Drawn within its cell and a pixel of the unscaled device around it, so
  // that it never leaves the box it was laid out in; under a clip region
  // once under each of its rectangles.
  auto paint = [&]() -> bool {
    const State outer = state_;
    const int margin = Scaled(1);
    int x0 = cellLeft - margin, y0 = cellTop - margin, x1 = cellLeft + std::max(cellW, 0) + margin,
        y1 = cellTop + cellH + margin;
    if (state_.clipped) {
      x0 = std::max(x0, state_.clipL);
      y0 = std::max(y0, state_.clipT);
      x1 = std::max(x0, std::min(x1, state_.clipR));
      y1 = std::max(y0, std::min(y1, state_.clipB));
    }
    state_.clipped = true;
    state_.clipL = x0, state_.clipT = y0, state_.clipR = x1, state_.clipB = y1;
    auto restore = [&] {
      state_.clipped = outer.clipped;
      state_.clipL = outer.clipL, state_.clipT = outer.clipT, state_.clipR = outer.clipR, state_.clipB = outer.clipB;
      state_.bkMode = outer.bkMode;
    };

    if (image_) {
      if (ClippedAway(0, 0, image_->width(), image_->height())) {
        restore();
        return true;
      }
      if (state_.bkMode == OPAQUE && cellW > 0) {
        int cx0, cy0, cx1, cy1;
        DeviceClip(&cx0, &cy0, &cx1, &cy1);
        const QRgb bk = ToQRgb(state_.bkColor) | 0xFF000000u;
        const int xa = std::max(cellLeft, cx0), xb = std::min(cellLeft + cellW, cx1);
        const int ya = std::max(cellTop, cy0), yb = std::min(cellTop + cellH, cy1);
        for (int yy = ya; xa < xb && yy < yb; ++yy)
          FillPixels(reinterpret_cast<QRgb*>(image_->scanLine(yy)) + xa, xb - xa, bk);
      }
      state_.bkMode = TRANSPARENT;
      const TextMask& mask = FontCache::Instance().Mask(rf, entry, text);
      if (!mask.direct) {
        DrawTextMask(mask, left, top, w, rf.height);
        restore();
        return true;
      }
    }
    QPainter* p = Painter();
    if (!p) {
      restore();
      return false;
    }
    ApplyClip(*p);
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    p->setBackgroundMode(Qt::TransparentMode);
    if (!image_ && outer.bkMode == OPAQUE && cellW > 0)
      p->fillRect(QRect(cellLeft, cellTop, cellW, cellH), ToQColor(state_.bkColor));
    p->setFont(rf.font);
    p->setPen(QPen(ToQColor(state_.textColor)));
    p->drawText(QPoint(left, top + rf.ascent), AnsiToQString(text));
    restore();
    return true;
  };
  if (state_.region) return InEachClipRect(paint);
  return paint();
}

void Dc::DeviceClip(int* x0, int* y0, int* x1, int* y1) const {
  Wrote();
  *x0 = 0;
  *y0 = 0;
  // An image's size without the paint device's metric call.
  *x1 = image_ ? image_->width() : device_->width();
  *y1 = image_ ? image_->height() : device_->height();
  if (state_.clipped) {
    *x0 = std::max(*x0, state_.clipL);
    *y0 = std::max(*y0, state_.clipT);
    *x1 = std::min(*x1, state_.clipR);
    *y1 = std::min(*y1, state_.clipB);
  }
}

bool Dc::ClippedAway(int x0, int y0, int x1, int y1) const {
  if (!image_) return false;
  int cx0, cy0, cx1, cy1;
  DeviceClip(&cx0, &cy0, &cx1, &cy1);
  return cx1 <= cx0 || cy1 <= cy0 || x1 <= cx0 || x0 >= cx1 || y1 <= cy0 || y0 >= cy1;
}

// The text cell (opaque mode) and the text's pixels from its mask, clipped
// to the image and the clip rectangle.
void Dc::DrawTextMask(const TextMask& mask, int left, int top, int cellWidth, int cellHeight) {
  int cx0, cy0, cx1, cy1;
  DeviceClip(&cx0, &cy0, &cx1, &cy1);
  if (cx1 <= cx0 || cy1 <= cy0) return;
  uchar* bits = image_->bits();
  const qsizetype stride = image_->bytesPerLine();
  auto row = [bits, stride](int y) { return reinterpret_cast<QRgb*>(bits + y * stride); };
  if (state_.bkMode == OPAQUE && cellWidth > 0) {
    const QRgb bk = ToQRgb(state_.bkColor) | 0xFF000000u;
    int xa = std::max(left, cx0), xb = std::min(left + cellWidth, cx1);
    int ya = std::max(top, cy0), yb = std::min(top + cellHeight, cy1);
    if (xa < xb)
      for (int y = ya; y < yb; ++y) FillPixels(row(y) + xa, xb - xa, bk);
  }
  const QRgb ink = ToQRgb(state_.textColor) | 0xFF000000u;
  const int mx = left + mask.dx, my = top + mask.dy;
  const int ya = std::max(my, cy0), yb = std::min(my + mask.height, cy1);
  const int xa = std::max(mx, cx0), xb = std::min(mx + mask.width, cx1);
  if (xa >= xb) return;
  for (int y = ya; y < yb; ++y) {
    const std::uint32_t* m = mask.bits.data() + static_cast<std::size_t>(y - my) * mask.wordsPerRow;
    QRgb* out = row(y);
    // Word by word, visiting only the set bits inside the clip.
    for (int word = (xa - mx) >> 5, last = (xb - 1 - mx) >> 5; word <= last; ++word) {
      std::uint32_t b = m[word];
      while (b) {
        int i = (word << 5) + std::countr_zero(b);
        b &= b - 1;
        if (i >= xa - mx && i < xb - mx) out[mx + i] = ink;
      }
    }
  }
}

Size Dc::GetTextExtent(std::string_view text) const {
  FontRequest req = RequestFor(state_.font, logPixelsY_, state_.vpExt.cy, state_.winExt.cy);
  RealFont& rf =
      impl_->Realise(state_.font, req.deviceHeight, req.cell, req.weight, image_ == nullptr);
  int w = 0;
  impl_->Text(rf, text, &w);
  return Size{std::abs(MulDiv(w, state_.winExt.cx, state_.vpExt.cx)),
              std::abs(MulDiv(rf.height, state_.winExt.cy, state_.vpExt.cy))};
}

Size Dc::GetTextExtentOfPrefix(std::string_view text, std::size_t count) const {
  FontRequest req = RequestFor(state_.font, logPixelsY_, state_.vpExt.cy, state_.winExt.cy);
  RealFont& rf =
      impl_->Realise(state_.font, req.deviceHeight, req.cell, req.weight, image_ == nullptr);
  count = std::min(count, text.size());
  FontCache& cache = FontCache::Instance();
  Impl& m = *impl_;
  int w;
  if (m.prefixWidths && m.prefixFont == &rf && m.prefixGeneration == cache.Generation() &&
      m.prefixText == text) {
    cache.ExtendPrefixWidths(rf, *m.prefixWidths, text, count, true);
    w = (*m.prefixWidths)[count];
  } else {
    std::vector<int>* widths = cache.PrefixWidths(rf, text, count);
    w = widths ? (*widths)[count] : cache.SpareWidths()[count];
    m.prefixWidths = widths;
    m.prefixFont = &rf;
    m.prefixGeneration = cache.Generation();
    m.prefixText.assign(text);
  }
  return Size{std::abs(MulDiv(w, state_.winExt.cx, state_.vpExt.cx)),
              std::abs(MulDiv(rf.height, state_.winExt.cy, state_.vpExt.cy))};
}

}  // namespace orv
