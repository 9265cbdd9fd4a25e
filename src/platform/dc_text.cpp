#include "platform/dc.h"
#include "platform/dcimpl.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QTextLayout>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// What tells two realised fonts apart: the QFont's own settings; the
// first `GlyphsKeyLength` characters those Qt realises alike.
std::string RecipeKey(const FontRecipe& r) {
  std::string key = r.family.toStdString();
  key += '/';
  key += std::to_string(r.px);
  key += '/';
  key += std::to_string(r.weight);
  key += r.italic ? 'i' : 'r';
  key += r.underline ? 'u' : '-';
  key += r.strikeOut ? 's' : '-';
  return key;
}
std::size_t GlyphsKeyLength(const std::string& recipeKey) { return recipeKey.size() - 2; }

std::string FaceKey(const FontRecipe& r) {
  return r.family.toStdString() + '/' + std::to_string(r.weight) + '/' + (r.italic ? "i" : "r");
}

std::string FaceKey(const QFont& f) {
  return f.family().toStdString() + '/' + std::to_string(f.weight()) + '/' + (f.italic() ? "i" : "r");
}

QString DefaultFamily() {
  static const QString family = QFontInfo(QGuiApplication::font()).family();
  return family;
}

QFont::StyleStrategy Strategy() { return QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferMatch); }

QFont FontOf(const FontRecipe& r) {
  QFont font;
  font.setFamily(r.family);
  font.setStyleStrategy(Strategy());
  font.setWeight(static_cast<QFont::Weight>(r.weight));
  font.setItalic(r.italic);
  font.setUnderline(r.underline);
  font.setStrikeOut(r.strikeOut);
  font.setPixelSize(r.px);
  return font;
}

// The fonts a thread used last, live: a QFont with its metrics each (Qt
// realises a font per thread). The last used is at the back.
struct LiveFont {
  std::uint64_t serial;
  QFont font;
  QFontMetrics metrics;
};

struct ThreadFonts {
  std::vector<std::unique_ptr<LiveFont>> live;
  // A scalable face's raw font, per face (invalid: not scalable).
  std::unordered_map<std::string, QRawFont> rawFaces;
  // A font past the bounds, realised for one use.
  std::unique_ptr<RealFont> spare;
  FontCache::Made made;
  std::vector<uchar> canvas;          // a mask's rendering
  std::vector<std::uint32_t> rows;    // its pixels as bits
  void Clear() {
    live.clear();
    rawFaces.clear();
    spare.reset();
  }
};

ThreadFonts& Mine() {
  thread_local ThreadFonts fonts;
  return fonts;
}

LiveFont& LiveOf(const RealFont& rf) {
  std::vector<std::unique_ptr<LiveFont>>& live = Mine().live;
  if (!live.empty() && live.back()->serial == rf.serial) return *live.back();
  for (std::size_t i = live.size(); i-- > 0;) {
    if (live[i]->serial != rf.serial) continue;
    std::rotate(live.begin() + static_cast<std::ptrdiff_t>(i), live.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                live.end());
    return *live.back();
  }
  if (live.size() >= kLiveFontsPerThread) live.erase(live.begin());
  QFont font = FontOf(rf.recipe);
  live.push_back(std::unique_ptr<LiveFont>(new LiveFont{rf.serial, font, QFontMetrics(font)}));
  return *live.back();
}

std::atomic<std::uint64_t> fontSerials{0};

void ClearFontCache() { FontCache::Instance().Clear(); }

}  // namespace

FontCache& FontCache::Instance() {
  // Never destroyed: at exit the application empties it (its post routine)
  // or, when it is not destroyed, nothing needs the fonts any more.
  static FontCache* cache = new FontCache;
  return *cache;
}

FontCacheUse FontCacheInUse() { return FontCache::Instance().Use(); }

FontCacheUse FontCache::Use() {
  std::lock_guard<std::mutex> lock(mutex_);
  return FontCacheUse{widthCount_, textBytes_, std::max(Mine().rawFaces.size(), cellRatio_.size()), cellHeight_.size()};
}

void FontCache::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  resolved_.Clear();
  fonts_.clear();
  glyphs_.clear();
  faces_.clear();
  families_.clear();
  cellRatio_.clear();
  cellHeight_.clear();
  widthCount_ = 0;
  textBytes_ = 0;
  maskBytes_ = 0;
  generation_.fetch_add(1, std::memory_order_acq_rel);
  cleanupRegistered_ = false;
  // The calling thread's live fonts go with the cache (the others' go with
  // their threads).
  Mine().Clear();
}

bool FontCache::Claim(std::atomic<int>& state, std::unique_lock<std::mutex>& lock) {
  for (;;) {
    const int s = state.load(std::memory_order_acquire);
    if (s == kMade) return false;
    if (s == kNotMade) {
      state.store(kMaking, std::memory_order_relaxed);
      return true;
    }
    made_.wait(lock);
  }
}

void FontCache::Publish(std::atomic<int>& state) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    state.store(kMade, std::memory_order_release);
  }
  made_.notify_all();
}

FontCache::Made FontCache::MadeOnThisThread() { return Mine().made; }

TextWork TextWorkOnThisThread() {
  const FontCache::Made made = FontCache::MadeOnThisThread();
  return TextWork{made.fonts, made.widths, made.masks, made.prefixes};
}

const QFont& FontCache::Live(const RealFont& rf) { return LiveOf(rf).font; }
const QFontMetrics& FontCache::LiveMetrics(const RealFont& rf) { return LiveOf(rf).metrics; }

// The installed family that shows `face` in that weight and slant, as Qt
// finds it (the face itself, or the family the system substitutes for a
// face it does not have); found once per run.
QString FontCache::MappedFamily(const std::string& face, int weight, bool italic) {
  if (face.empty()) return DefaultFamily();
  const std::string key = face + '/' + std::to_string(weight) + (italic ? "i" : "r");
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = families_.find(key);
    if (it != families_.end()) return it->second;
  }
  QFont font;
  font.setFamily(AnsiToQString(face));
  font.setStyleStrategy(Strategy());
  font.setWeight(static_cast<QFont::Weight>(weight));
  font.setItalic(italic);
  font.setPixelSize(16);
  const QString family = QFontInfo(font).family();
  std::lock_guard<std::mutex> lock(mutex_);
  return families_.emplace(key, family).first->second;
}

// (ascent + descent) / em of the face as its last measured size gave it,
// or a usual value before any.
double FontCache::CellRatio(const std::string& face) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = cellRatio_.find(face);
  return it != cellRatio_.end() ? it->second : 1.15;
}

int FontCache::CellHeight(const QFont& f, int pixelSize) {
  const std::string face = FaceKey(f);
  std::string key = face + '/' + std::to_string(pixelSize);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = cellHeight_.find(key);
    if (it != cellHeight_.end()) return it->second;
  }
  // A scalable face is measured on its raw font scaled to the size: the
  // metrics of the font realised at that size, without matching and
  // loading a font for every size tried. Other faces (bitmap strikes may
  // differ from size to size) are realised at the size. Raw fonts belong
  // to the thread that made them. Past the bounds (a file naming thousands
  // of faces) a face's raw font and its heights are made for the one
  // question and not kept.
  std::unordered_map<std::string, QRawFont>& rawFaces = Mine().rawFaces;
  auto raw = rawFaces.find(face);
  QRawFont single;
  QRawFont* rawFont = nullptr;
  if (raw != rawFaces.end()) {
    rawFont = &raw->second;
  } else {
    QRawFont r = QRawFont::fromFont(f);
    if (!r.isValid() || !QFontDatabase::isSmoothlyScalable(r.familyName(), r.styleName())) r = QRawFont();
    if (rawFaces.size() < kMaxKeptFaces) {
      rawFont = &rawFaces.emplace(face, r).first->second;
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
  std::lock_guard<std::mutex> lock(mutex_);
  // The ratio is only where the search for a size starts: a face past the
  // bound starts from the usual one.
  if (pixelSize >= 4 && (cellRatio_.size() < kMaxKeptFaces || cellRatio_.count(face)))
    cellRatio_[face] = double(height) / pixelSize;
  if (cellHeight_.size() >= kMaxKeptCellHeights) return height;
  return cellHeight_.emplace(std::move(key), height).first->second;
}

FontRecipe FontCache::Recipe(const Font& f, int deviceHeight, bool cellHeight, int weight, bool vector) {
  FontRecipe r;
  const std::string face = f.stock ? std::string() : FieldText(f.lf.lfFaceName);
  r.weight = std::clamp(weight, 100, 900);
  r.italic = !f.stock && f.lf.lfItalic != 0;
  r.underline = !f.stock && f.lf.lfUnderline != 0;
  r.strikeOut = !f.stock && f.lf.lfStrikeOut != 0;
  r.family = MappedFamily(face, r.weight, r.italic);
  // Vector files name the face as a reader knows it, without its foundry.
  if (vector) {
    qsizetype bracket = r.family.indexOf(QStringLiteral(" ["));
    if (bracket > 0) r.family.truncate(bracket);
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
    QFont font = FontOf(FontRecipe{r.family, 1, r.weight, r.italic, r.underline, r.strikeOut});
    auto fits = [&](int size) { return size <= 1 || CellHeight(font, size) <= height; };
    px = std::clamp(static_cast<int>(std::lround(height / CellRatio(FaceKey(font)))), 1, height);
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
  r.px = px;
  return r;
}

// The metrics of a font just made, from its font realised in this thread.
void FontCache::Measured(RealFont& rf) {
  const QFontMetrics& m = LiveMetrics(rf);
  rf.ascent = m.ascent();
  rf.descent = m.descent();
  rf.height = rf.ascent + rf.descent;
  ++Mine().made.fonts;
}

RealFont& FontCache::Realise(const Font& f, int deviceHeight, bool cellHeight, int weight,
                             bool vector, bool measured) {
  const ResolvedKey key = FontKey(f, deviceHeight, cellHeight, weight, vector);
  if (const Resolution* made = resolved_.Find(key.View());
      made && made->state.load(std::memory_order_acquire) == kMade && made->font &&
      (!measured || made->font->state.load(std::memory_order_acquire) == kMade))
    return *made->font;
  std::unique_lock<std::mutex> lock(mutex_);
  if (!cleanupRegistered_) {
    // Fonts belong to the application: they go before it does.
    qAddPostRoutine(ClearFontCache);
    cleanupRegistered_ = true;
  }
  Resolution* resolution = resolved_.Find(key.View());
  if (!resolution && resolved_.size() < kMaxResolvedFonts) resolution = &resolved_.Emplace(key.View());
  bool resolving = false;
  RealFont* font = nullptr;
  if (resolution) {
    resolving = Claim(resolution->state, lock);
    if (!resolving) font = resolution->font;
  }
  std::optional<FontRecipe> recipe;
  if (!font) {
    lock.unlock();
    recipe = Recipe(f, deviceHeight, cellHeight, weight, vector);
    std::string recipeKey = RecipeKey(*recipe);
    lock.lock();
    if (auto it = fonts_.find(recipeKey); it != fonts_.end()) {
      font = it->second.get();
    } else if (fonts_.size() < kMaxRealFonts) {
      auto made = std::make_unique<RealFont>();
      made->recipe = *recipe;
      made->serial = fontSerials.fetch_add(1, std::memory_order_relaxed) + 1;
      made->glyphs = glyphs_.emplace(recipeKey.substr(0, GlyphsKeyLength(recipeKey)), made->serial).first->second;
      made->face = faces_.emplace(FaceKey(made->recipe), made->serial).first->second;
      font = made.get();
      fonts_.emplace(std::move(recipeKey), std::move(made));
    }
    // Past the bounds a LOGFONT is resolved (and its font realised) at
    // each use.
    if (resolving) {
      resolution->font = font;
      resolution->state.store(kMade, std::memory_order_release);
    }
    lock.unlock();
    made_.notify_all();
  } else {
    lock.unlock();
  }
  if (font) {
    if (measured && font->state.load(std::memory_order_acquire) != kMade) {
      lock.lock();
      if (Claim(font->state, lock)) {
        lock.unlock();
        Measured(*font);
        Publish(font->state);
      }
    }
    return *font;
  }
  // More distinct fonts than any diagram draws with: this one is realised
  // for its use only.
  std::unique_ptr<RealFont>& spare = Mine().spare;
  spare = std::make_unique<RealFont>();
  spare->recipe = std::move(*recipe);
  spare->serial = fontSerials.fetch_add(1, std::memory_order_relaxed) + 1;
  spare->kept = false;
  Measured(*spare);
  spare->state.store(kMade, std::memory_order_relaxed);
  return *spare;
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
  // A font realised for one use is not remembered: the next one may take
  // its place.
  lastFont = rf.kept ? &rf : nullptr;
  lastGeneration = cache.Generation();
  lastLf = f.lf;
  lastStock = f.stock;
  lastHeight = deviceHeight;
  lastVector = vector;
  return rf;
}

int FontCache::Measure(const RealFont& rf, std::string_view text) {
  ++Mine().made.widths;
  return LiveMetrics(rf).horizontalAdvance(AnsiToQString(text));
}

int FontCache::MeasurePrefix(const RealFont& rf, std::string_view text, std::size_t count) {
  ++Mine().made.prefixes;
  return LiveMetrics(rf).horizontalAdvance(AnsiToQString(text.substr(0, count)));
}

TextEntry* FontCache::Entry(RealFont& rf, std::string_view text) {
  if (!rf.kept) return nullptr;
  if (TextEntry* made = rf.texts.Find(text); made && made->widthState.load(std::memory_order_acquire) == kMade)
    return made;
  std::unique_lock<std::mutex> lock(mutex_);
  TextEntry* entry = rf.texts.Find(text);
  if (!entry) {
    if (!RoomForText(text)) return nullptr;
    entry = &rf.texts.Emplace(text);
    ++widthCount_;
    textBytes_ += text.size() + kKeptTextOverhead;
  }
  if (Claim(entry->widthState, lock)) {
    lock.unlock();
    entry->width = Measure(rf, text);
    Publish(entry->widthState);
  }
  return entry;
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

namespace {

// The x of each cursor position (0 to the text's length) of `text` laid
// out on one line in `font`, in 1/64 pixels; false when the layout is not
// one glyph per character in one font (ligatures, fallback fonts).
bool CursorPositions(const QFont& font, const QString& text, std::vector<std::int64_t>& x) {
  QTextLayout layout(text, font);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  if (!line.isValid()) return false;
  line.setLineWidth(1e9);
  layout.endLayout();
  const QList<QGlyphRun> runs = layout.glyphRuns();
  if (runs.size() != 1 || runs.front().glyphIndexes().size() != text.size()) return false;
  x.resize(static_cast<std::size_t>(text.size()) + 1);
  for (qsizetype i = 0; i <= text.size(); ++i) {
    const qreal v = line.cursorToX(static_cast<int>(i)) * 64;
    const std::int64_t fixed = std::llround(v);
    if (std::abs(v - static_cast<qreal>(fixed)) > 1e-6) return false;  // not in 1/64 pixels
    x[static_cast<std::size_t>(i)] = fixed;
  }
  return true;
}

// The advance of each prefix of `text`, as measuring each prefix by itself
// gives it, from two layouts of the whole text: with kerning and without.
// A prefix ends with its last glyph's own advance (nothing follows it to
// kern with) after the kerned advances of the glyphs before it. False when
// the text's layout does not allow that.
bool PrefixAdvances(const QFont& font, const QString& text, std::vector<int>& widths) {
  std::vector<std::int64_t> kerned, plain;
  QFont unkerned(font);
  unkerned.setKerning(false);
  if (!CursorPositions(font, text, kerned) || !CursorPositions(unkerned, text, plain)) return false;
  widths.assign(kerned.size(), 0);
  for (std::size_t i = 1; i < kerned.size(); ++i) {
    const std::int64_t w = kerned[i - 1] + (plain[i] - plain[i - 1]);
    widths[i] = static_cast<int>((w + 32) >> 6);  // rounded as a measured width is
  }
  return true;
}

}  // namespace

const std::vector<int>* FontCache::PrefixWidths(RealFont& rf, std::string_view text) {
  if (!rf.kept) return nullptr;
  if (PrefixEntry* made = rf.prefixes.Find(text); made && made->state.load(std::memory_order_acquire) == kMade)
    return made->exact ? &made->widths : nullptr;
  std::unique_lock<std::mutex> lock(mutex_);
  PrefixEntry* entry = rf.prefixes.Find(text);
  if (!entry) {
    if (!RoomForText(text)) return nullptr;
    entry = &rf.prefixes.Emplace(text);
    widthCount_ += text.size() + 1;
    textBytes_ += text.size() + kKeptTextOverhead;
  }
  if (Claim(entry->state, lock)) {
    lock.unlock();
    entry->exact = PrefixAdvances(Live(rf), AnsiToQString(text), entry->widths);
    ++Mine().made.prefixes;
    Publish(entry->state);
  }
  return entry->exact ? &entry->widths : nullptr;
}

// The text rendered black on a blank canvas with room around its cell for
// overhangs (italics, accents, underline), and the pixels it set kept as
// bits: one rendering, read sixteen pixels at a time.
TextMask FontCache::Render(const RealFont& rf, int advance, std::string_view text) {
  TextMask mask;
  const int pad = rf.height + 8;
  if (std::int64_t(advance + 2 * pad) * (rf.height + 2 * pad) > kMaxMaskCanvas) {
    // Text too large to be worth a mask (a huge font): always drawn itself.
    mask.direct = true;
    return mask;
  }
  ThreadFonts& mine = Mine();
  ++mine.made.masks;
  const int cw = std::max(1, advance + 2 * pad), ch = rf.height + 2 * pad;
  const int stride = (cw + 31) & ~31;  // whole words of bits per row
  const int words = stride / 32;
  mine.canvas.assign(static_cast<std::size_t>(stride) * ch, 0);
  {
    // Alpha only: the text's pixels are those it sets on an image of
    // colours, a byte each.
    QImage canvas(mine.canvas.data(), cw, ch, stride, QImage::Format_Alpha8);
    QPainter q(&canvas);
    q.setRenderHint(QPainter::Antialiasing, false);
    q.setRenderHint(QPainter::TextAntialiasing, false);
    q.setFont(Live(rf));
    q.setPen(QPen(QColor(0, 0, 0)));
    q.drawText(QPoint(pad, pad + rf.ascent), AnsiToQString(text));
  }
  mine.rows.assign(static_cast<std::size_t>(words) * ch, 0);
  std::vector<std::uint32_t> columns(static_cast<std::size_t>(words), 0);  // ORed over the rows
  int y0 = ch, y1 = -1;
  bool partial = false;  // a pixel neither set nor left: antialiased after all
  for (int y = 0; y < ch; ++y) {
    const uchar* in = mine.canvas.data() + static_cast<std::size_t>(y) * stride;
    std::uint32_t* out = mine.rows.data() + static_cast<std::size_t>(y) * words;
    std::uint32_t any = 0;
    for (int w = 0; w < words; ++w) {
      std::uint32_t bits = 0;
#if defined(__SSE2__)
      for (int half = 0; half < 2; ++half) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + w * 32 + half * 16));
        const __m128i zero = _mm_setzero_si128();
        const __m128i blankOrSet = _mm_or_si128(_mm_cmpeq_epi8(v, zero), _mm_cmpeq_epi8(v, _mm_set1_epi8(-1)));
        partial = partial || _mm_movemask_epi8(blankOrSet) != 0xFFFF;
        bits |= static_cast<std::uint32_t>(_mm_movemask_epi8(v)) << (half * 16);
      }
#else
      for (int i = 0; i < 32; ++i) {
        const uchar a = in[w * 32 + i];
        partial = partial || (a != 0 && a != 255);
        if (a & 0x80) bits |= 1u << i;
      }
#endif
      out[w] = bits;
      columns[static_cast<std::size_t>(w)] |= bits;
      any |= bits;
    }
    if (any) {
      y0 = std::min(y0, y);
      y1 = y;
    }
  }
  if (partial) {
    mask.direct = true;
    return mask;
  }
  if (y1 < 0) return mask;  // no ink: the cell alone (opaque mode)
  int x0 = -1, x1 = -1;
  for (int w = 0; w < words; ++w) {
    const std::uint32_t c = columns[static_cast<std::size_t>(w)];
    if (!c) continue;
    if (x0 < 0) x0 = w * 32 + std::countr_zero(c);
    x1 = w * 32 + 31 - std::countl_zero(c);
  }
  mask.dx = x0 - pad;
  mask.dy = y0 - pad;
  mask.width = x1 - x0 + 1;
  mask.height = y1 - y0 + 1;
  mask.wordsPerRow = (mask.width + 31) / 32;
  mask.bits.assign(static_cast<std::size_t>(mask.wordsPerRow) * mask.height, 0);
  const int first = x0 >> 5, shift = x0 & 31;
  for (int y = 0; y < mask.height; ++y) {
    const std::uint32_t* in = mine.rows.data() + static_cast<std::size_t>(y0 + y) * words + first;
    std::uint32_t* out = mask.bits.data() + static_cast<std::size_t>(y) * mask.wordsPerRow;
    const int available = words - first;
    for (int w = 0; w < mask.wordsPerRow; ++w) {
      std::uint32_t v = in[w] >> shift;
      if (shift && w + 1 < available) v |= in[w + 1] << (32 - shift);
      out[w] = v;
    }
  }
  return mask;
}

const TextMask& FontCache::Mask(RealFont& rf, TextEntry* entry, std::string_view text) {
  if (!entry) return drawDirect_;
  if (entry->maskState.load(std::memory_order_acquire) == kMade) return entry->mask;
  std::unique_lock<std::mutex> lock(mutex_);
  if (!Claim(entry->maskState, lock)) return entry->mask;
  lock.unlock();
  TextMask mask = Render(rf, entry->width, text);
  lock.lock();
  if (maskBytes_ + mask.Bytes() > kMaxMaskBytes) {
    // No room for the mask: the text stays drawn directly.
    mask = TextMask{};
    mask.direct = true;
  } else {
    maskBytes_ += mask.Bytes();
  }
  entry->mask = std::move(mask);
  entry->maskState.store(kMade, std::memory_order_release);
  lock.unlock();
  made_.notify_all();
  return entry->mask;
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
  if (preparingTexts_) {
    if (image_ && preparingMasks_) FontCache::Instance().Mask(rf, entry, text);
    return true;
  }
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
  if (recording_ && image_) {
    // Its pixels lie within its cell and the margin its mask is made with.
    const int margin = rf.height + 8;
    // A font realised for one use is found again by the context that draws.
    const KeptText* kept = recording_->impl_->KeepText(text, rf.kept ? &rf : nullptr, rf.kept ? entry : nullptr);
    RecordedCall& call = Record(rf.kept ? kRecordedText : kRecordedTextOut, top - margin, top + rf.height + margin);
    call.data = kept;
    if (rf.kept)
      call.a[0] = left, call.a[1] = top, call.a[2] = w;
    else
      call.a[0] = x, call.a[1] = y;
    return true;
  }
  return PaintText(rf, entry, left, top, w, text);
}

bool Dc::PaintText(RealFont& rf, TextEntry* entry, int left, int top, int w, std::string_view text) {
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
    p->setFont(FontCache::Live(rf));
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
  if (preparingTexts_) {
    if (image_ && preparingMasks_) FontCache::Instance().Mask(rf, entry, text);
    return true;
  }
  const Point d = ToDevice(Point{x, y});
  const unsigned h = state_.textAlign & 6, v = state_.textAlign & 24;
  const int cellLeft = h == TA_CENTER ? d.x - cellW / 2 : h == TA_RIGHT ? d.x - cellW : d.x;
  const int cellTop = v == TA_BASELINE ? d.y - cellAscent : v == TA_BOTTOM ? d.y - cellH : d.y;
  const int left = h == TA_CENTER ? cellLeft + (cellW - w) / 2 : h == TA_RIGHT ? cellLeft + cellW - w : cellLeft;
  const int top = cellTop + cellAscent - rf.ascent;
  const ScaledTextPlace place{cellLeft, cellTop, cellW, cellH, left, top, w};
  if (recording_ && image_) {
    // Its pixels lie within its cell and a pixel of the unscaled device.
    const int margin = Scaled(1) + 1;
    const KeptText* kept = recording_->impl_->KeepText(text, rf.kept ? &rf : nullptr, rf.kept ? entry : nullptr);
    RecordedCall& call = Record(rf.kept ? kRecordedScaledText : kRecordedTextOut,
                                cellTop - margin, cellTop + cellH + margin);
    call.data = kept;
    if (rf.kept) {
      const int args[7] = {cellLeft, cellTop, cellW, cellH, left, top, w};
      std::copy(std::begin(args), std::end(args), call.a);
    } else {
      call.a[0] = x, call.a[1] = y;
    }
    return true;
  }
  return PaintScaledText(place, rf, entry, text);
}

bool Dc::PaintScaledText(const ScaledTextPlace& place, RealFont& rf, TextEntry* entry, std::string_view text) {
  const int cellLeft = place.cellLeft, cellTop = place.cellTop, cellW = place.cellW, cellH = place.cellH;
  const int left = place.left, top = place.top, w = place.w;
  // Drawn within its cell and a pixel of the unscaled device around it, so
  // that it never leaves the box it was laid out in; under a clip region
  // once under each of its rectangles.
  auto paint = [&]() -> bool {
    const State outer = state_;
    const int margin = Scaled(1);
    int x0 = cellLeft - margin, y0 = cellTop - margin, x1 = cellLeft + std::max(cellW, 0) + margin,
        y1 = cellTop + cellH + margin;
    IntersectDeviceClipRect(x0, y0, x1, y1);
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
    p->setFont(FontCache::Live(rf));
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

Dc::FontIds Dc::RealisedFontIds() const {
  FontRequest req = RequestFor(state_.font, logPixelsY_, state_.vpExt.cy, state_.winExt.cy);
  // Which font it is, without realising it in this thread yet.
  RealFont& rf = FontCache::Instance().Realise(state_.font, req.deviceHeight, req.cell, req.weight,
                                               image_ == nullptr, false);
  if (!rf.kept) return FontIds{};
  return FontIds{rf.glyphs, rf.face};
}

Size Dc::GetTextExtentOfPrefix(std::string_view text, std::size_t count) const {
  FontRequest req = RequestFor(state_.font, logPixelsY_, state_.vpExt.cy, state_.winExt.cy);
  RealFont& rf =
      impl_->Realise(state_.font, req.deviceHeight, req.cell, req.weight, image_ == nullptr);
  count = std::min(count, text.size());
  FontCache& cache = FontCache::Instance();
  Impl& m = *impl_;
  if (!(rf.kept && m.prefixFont == &rf && m.prefixGeneration == cache.Generation() && m.prefixText == text)) {
    m.prefixWidths = cache.PrefixWidths(rf, text);
    m.prefixOneByOne.clear();
    m.prefixFont = &rf;
    m.prefixGeneration = cache.Generation();
    m.prefixText.assign(text);
  }
  int w;
  if (m.prefixWidths) {
    w = (*m.prefixWidths)[count];
  } else {
    // Measured prefix by prefix, as far as asked.
    while (m.prefixOneByOne.size() <= count)
      m.prefixOneByOne.push_back(FontCache::MeasurePrefix(rf, text, m.prefixOneByOne.size()));
    w = m.prefixOneByOne[count];
  }
  return Size{std::abs(MulDiv(w, state_.winExt.cx, state_.vpExt.cx)),
              std::abs(MulDiv(rf.height, state_.winExt.cy, state_.vpExt.cy))};
}

}  // namespace orv
