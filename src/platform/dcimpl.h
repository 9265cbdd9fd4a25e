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
#include <QRawFont>
#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <condition_variable>
#include <list>
#include <memory>
#include <mutex>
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

// Sets `n` pixels from `p` on to `v`, sixteen bytes at a time (a plain
// loop is stored pixel by pixel at this build's optimisation level).
inline void FillPixels(QRgb* p, int n, QRgb v) {
  using Four = std::uint32_t __attribute__((vector_size(16)));
  const Four four = {v, v, v, v};
  int i = 0;
  for (; i + 4 <= n; i += 4) std::memcpy(p + i, &four, sizeof four);
  for (; i < n; ++i) p[i] = v;
}

// ANDs `n` source pixels into the destination (kept opaque), sixteen
// bytes at a time.
inline void AndPixels(QRgb* d, const QRgb* s, int n) {
  using Four = std::uint32_t __attribute__((vector_size(16)));
  const Four opaque = {0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u};
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    Four a, b;
    std::memcpy(&a, s + i, sizeof a);
    std::memcpy(&b, d + i, sizeof b);
    b = (a & b) | opaque;
    std::memcpy(d + i, &b, sizeof b);
  }
  for (; i < n; ++i) d[i] = (s[i] & d[i]) | 0xFF000000u;
}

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

// Fonts are realised once per program run and shared by every context and
// every thread: each distinct LOGFONT at each device height is resolved once
// to the font it stands for (face, pixel size, weight, slant, underline,
// strike-out), and LOGFONTs that resolve alike share one realised font with
// its widths and masks. A face name is mapped to the installed family that
// shows it once per run. What is kept of a font is values (its metrics, the
// widths and masks of its texts), never a live QFont: Qt realises a font per
// thread, and thousands of live fonts would have its font cache walk them
// all at each new one. Each thread keeps the few fonts it used last live
// (FontCache::Live). Nothing is dropped while the application runs, so a
// diagram in thousands of styles draws as fast as one in a single style;
// the cache is emptied when the application ends.
//
// Text on an image is drawn from masks: a text is rendered once per font
// into a one-bit mask of the pixels it sets (text is drawn without
// antialiasing, so every pixel is either the text colour or untouched), and
// each drawing, the first included, sets those pixels. The pixels are the
// same as drawing the text directly. Widths are remembered the same way.
//
// Whatever a thread asks for first (a font, a text's width, its mask, the
// widths of its prefixes) it computes, outside the cache's lock; a thread
// asking for the same meanwhile waits for it, so nothing is computed twice.
struct TextMask {
  int dx = 0, dy = 0;  // top left of the mask from the text cell's top left
  int width = 0, height = 0;
  int wordsPerRow = 0;
  bool direct = false;  // no mask (odd rendering, too large, no room): draw the text itself
  std::vector<std::uint32_t> bits;
  std::size_t Bytes() const { return bits.size() * sizeof(std::uint32_t) + sizeof(*this) + 32; }
};

// A hash of a text (or any bytes) for the tables below: eight bytes at a
// time, multiplied and folded.
inline std::uint64_t HashBytes(std::string_view s) {
  std::uint64_t h = 0x9E3779B97F4A7C15ull ^ s.size();
  const char* p = s.data();
  std::size_t n = s.size();
  for (; n >= 8; p += 8, n -= 8) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    h = (h ^ w) * 0xBF58476D1CE4E5B9ull;
    h ^= h >> 31;
  }
  if (n) {
    std::uint64_t w = 0;
    std::memcpy(&w, p, n);
    h = (h ^ w) * 0x94D049BB133111EBull;
  }
  h ^= h >> 29;
  h *= 0xBF58476D1CE4E5B9ull;
  return h ^ (h >> 32);
}

// Texts (or byte strings) as keys, looked up without copying them: an
// open-addressed table of power-of-two size whose slots keep each key's
// hash, so that a lookup reads one slot and the one entry it names. The
// values never move once made (callers keep pointers to them). Find may
// run in any number of threads while one thread at a time (under its
// owner's lock) emplaces: a slot is published with its entry complete, and
// the slots of a table that grew stay until the table goes.
template <typename T>
class TextTable {
 public:
  T* Find(std::string_view key) const {
    const Slots* slots = slots_.load(std::memory_order_acquire);
    if (!slots) return nullptr;
    const std::uint64_t h = HashBytes(key);
    for (std::size_t i = h & slots->mask;; i = (i + 1) & slots->mask) {
      const Slot& s = slots->at[i];
      Node* node = s.node.load(std::memory_order_acquire);
      if (!node) return nullptr;
      if (s.hash == h && node->key == key) return &node->value;
    }
  }
  // Adds `key` (not in the table yet) with a value made by default.
  T& Emplace(std::string_view key) {
    Slots* slots = slots_.load(std::memory_order_relaxed);
    if (!slots || 2 * (nodes_.size() + 1) > slots->mask + 1) slots = Grow();
    nodes_.push_back(std::make_unique<Node>());
    Node* node = nodes_.back().get();
    node->key.assign(key);
    Place(*slots, HashBytes(key), node);
    return node->value;
  }
  std::size_t size() const { return nodes_.size(); }
  // Empties the table (no Find may run meanwhile).
  void Clear() {
    slots_.store(nullptr, std::memory_order_relaxed);
    all_.clear();
    nodes_.clear();
  }

 private:
  struct Node {
    std::string key;
    T value{};
  };
  struct Slot {
    std::uint64_t hash = 0;
    std::atomic<Node*> node{nullptr};
  };
  struct Slots {
    std::size_t mask = 0;
    std::unique_ptr<Slot[]> at;
  };
  static void Place(Slots& slots, std::uint64_t h, Node* node) {
    std::size_t i = h & slots.mask;
    while (slots.at[i].node.load(std::memory_order_relaxed)) i = (i + 1) & slots.mask;
    slots.at[i].hash = h;
    slots.at[i].node.store(node, std::memory_order_release);
  }
  Slots* Grow() {
    const Slots* old = slots_.load(std::memory_order_relaxed);
    auto grown = std::make_unique<Slots>();
    const std::size_t size = std::max<std::size_t>(8, old ? 2 * (old->mask + 1) : 8);
    grown->mask = size - 1;
    grown->at = std::make_unique<Slot[]>(size);
    for (const auto& node : nodes_) Place(*grown, HashBytes(node->key), node.get());
    all_.push_back(std::move(grown));
    slots_.store(all_.back().get(), std::memory_order_release);
    return all_.back().get();
  }
  std::atomic<Slots*> slots_{nullptr};
  std::vector<std::unique_ptr<Slots>> all_;  // the current slots last
  std::vector<std::unique_ptr<Node>> nodes_;
};

// How far a value computed once is: not yet, being computed by one thread,
// or ready for every thread (read without the lock once ready).
enum : int { kNotMade = 0, kMaking = 1, kMade = 2 };

// What is kept of one text in one font: its advance in pixels and, once
// it has been drawn, its mask. One entry, so that drawing a text looks it
// up once.
struct TextEntry {
  std::atomic<int> widthState{kNotMade};
  int width = 0;
  std::atomic<int> maskState{kNotMade};
  TextMask mask;
};

// The advances of all prefixes of a text (element i: its first i
// characters), measured in one go; `exact` false when the text's shaping
// does not allow that (ligatures, several fonts): then each prefix is
// measured by itself.
struct PrefixEntry {
  std::atomic<int> state{kNotMade};
  bool exact = false;
  std::vector<int> widths;
};

// The QFont a realised font stands for.
struct FontRecipe {
  QString family;
  int px = 0, weight = 400;
  bool italic = false, underline = false, strikeOut = false;
};

struct RealFont {
  FontRecipe recipe;
  std::uint64_t serial = 0;  // unique over the run: which live QFont is this font's
  // The same for fonts Qt realises alike (they differ at most in underline
  // and strike-out, which it draws over the same glyphs), and for fonts of
  // one face (family, weight and slant: one font file) at any size.
  std::uint64_t glyphs = 0, face = 0;
  bool kept = true;  // false: realised for one use, past the bounds; nothing of it is kept
  std::atomic<int> state{kNotMade};  // its metrics
  int ascent = 0, descent = 0, height = 0;
  // The cache's lock guards the tables (not the entries once made).
  TextTable<TextEntry> texts;
  TextTable<PrefixEntry> prefixes;
};

// Bounds on what the fonts keep over all: past them new texts are measured
// and drawn afresh each time (what is kept stays).
constexpr std::size_t kMaxKeptWidths = std::size_t(1) << 20;
// The texts kept (their bytes, and about what keeping one costs besides):
// a file of endless distinct texts stops being kept there.
constexpr std::size_t kMaxKeptTextBytes = std::size_t(32) << 20;
constexpr std::size_t kKeptTextOverhead = 128;
constexpr std::size_t kMaxMaskBytes = std::size_t(64) << 20;
// The tallest font realised, in device pixels (more than a page at 600 dpi).
constexpr int kMaxFontPixels = 16384;
// Distinct fonts kept realised, and LOGFONTs (at a device height) kept
// resolved; a file asking for more has the rest realised at each use. A
// font kept costs its metrics and its tables, no live QFont.
constexpr std::size_t kMaxRealFonts = std::size_t(1) << 16;
constexpr std::size_t kMaxResolvedFonts = std::size_t(1) << 18;
// Faces whose raw font and cell ratio are kept, and cell heights (a face
// at a size) kept; past them they are measured at each question.
constexpr std::size_t kMaxKeptFaces = 256;
constexpr std::size_t kMaxKeptCellHeights = std::size_t(1) << 16;
// The largest canvas (in pixels) a mask is rendered on.
constexpr std::int64_t kMaxMaskCanvas = std::int64_t(1) << 20;
// Fonts each thread keeps live (a QFont with its metrics) after their use.
constexpr std::size_t kLiveFontsPerThread = 32;

class FontCache {
 public:
  // A LOGFONT and how it was asked for (device height, weight, ...).
  struct ResolvedKey {
    std::array<char, 64> bytes{};
    std::string_view View() const { return std::string_view(bytes.data(), bytes.size()); }
  };
  static FontCache& Instance();

  // The font of a LOGFONT realised at its device height: `cellHeight` when
  // the height is the cell's (ascent + descent) rather than the em's;
  // `vector` for devices that name the face in their files. Without
  // `measured` only which font it is: its metrics may not be made yet.
  RealFont& Realise(const Font& f, int deviceHeight, bool cellHeight, int weight, bool vector,
                    bool measured = true);
  // The kept entry of `text`, measured; null when it is not kept (a font
  // realised for one use, or past the bounds): then Measure() it.
  TextEntry* Entry(RealFont& rf, std::string_view text);
  static int Measure(const RealFont& rf, std::string_view text);
  // The mask `text` is drawn with (`entry`: its entry, or null).
  const TextMask& Mask(RealFont& rf, TextEntry* entry, std::string_view text);
  // The advances of all of `text`'s prefixes (element i: its first i
  // characters); null when they are not kept or cannot be measured in one
  // go: then MeasurePrefix() each.
  const std::vector<int>* PrefixWidths(RealFont& rf, std::string_view text);
  static int MeasurePrefix(const RealFont& rf, std::string_view text, std::size_t count);

  // The font realised in the calling thread, kept live there for a while.
  static const QFont& Live(const RealFont& rf);
  static const QFontMetrics& LiveMetrics(const RealFont& rf);

  // What the calling thread has made itself since it started: fonts
  // realised, texts measured, masks rendered, texts measured prefix by
  // prefix.
  struct Made {
    std::size_t fonts = 0, widths = 0, masks = 0, prefixes = 0;
  };
  static Made MadeOnThisThread();

  // What is kept (the raw faces: the calling thread's).
  FontCacheUse Use();

  // Changes whenever the cache is emptied: a realised font of an older
  // generation is gone.
  std::uint64_t Generation() const { return generation_.load(std::memory_order_acquire); }
  void Clear();

 private:
  // Claims `state` for the caller (true: it makes the value, then
  // Publish()es it) unless it is made; waits while another thread makes it.
  bool Claim(std::atomic<int>& state, std::unique_lock<std::mutex>& lock);
  void Publish(std::atomic<int>& state);
  FontRecipe Recipe(const Font& f, int deviceHeight, bool cellHeight, int weight, bool vector);
  QString MappedFamily(const std::string& face, int weight, bool italic);
  double CellRatio(const std::string& face);
  int CellHeight(const QFont& f, int pixelSize);
  static void Measured(RealFont& rf);
  static TextMask Render(const RealFont& rf, int advance, std::string_view text);

  std::mutex mutex_;
  std::condition_variable made_;
  struct Resolution {
    std::atomic<int> state{kNotMade};
    RealFont* font = nullptr;  // null once made: realised at each use (past the bounds)
  };
  TextTable<Resolution> resolved_;  // LOGFONT (its key's bytes) -> font
  std::unordered_map<std::string, std::unique_ptr<RealFont>> fonts_;  // recipe key -> font
  std::unordered_map<std::string, std::uint64_t> glyphs_;  // recipe key but the lines -> RealFont::glyphs
  std::unordered_map<std::string, std::uint64_t> faces_;  // family, weight, slant -> RealFont::face
  std::unordered_map<std::string, QString> families_;  // face, weight, slant -> installed family
  std::unordered_map<std::string, double> cellRatio_;  // (ascent + descent) / em per face
  std::unordered_map<std::string, int> cellHeight_;  // cell height per face and pixel size
  std::size_t widthCount_ = 0, maskBytes_ = 0, textBytes_ = 0;
  bool RoomForText(std::string_view text) const {
    return widthCount_ < kMaxKeptWidths && textBytes_ + text.size() + kKeptTextOverhead <= kMaxKeptTextBytes;
  }
  TextMask drawDirect_{0, 0, 0, 0, 0, true, {}};
  std::atomic<std::uint64_t> generation_{1};
  bool cleanupRegistered_ = false;
};

// Pictures kept stretched to the size they are drawn at, so that drawing a
// picture again copies rows instead of stretching it pixel by pixel. An
// entry is keyed by the picture's identity (QImage::cacheKey(): a picture
// read again after its file changed is a new picture), the source area,
// the size and mirroring on the device; each pixel holds what the stretch
// gives it (for a shrink the AND of the pixels it covers), so the raster operation then meets the
// same source pixel as when stretching. Shared by every context; the least
// recently used go past kMaxPreparedBytes.
constexpr std::int64_t kMaxPreparedBytes = std::int64_t(64) << 20;
// The largest picture kept prepared (pixels); larger ones are stretched at
// each drawing.
constexpr std::int64_t kMaxPreparedPixels = std::int64_t(1) << 20;

// Where a picture has ink: per row, the runs of pixels that are not white.
// A picture ANDed onto an image (the way pictures are drawn) changes only
// those pixels, so the blit visits only them. Kept per picture (by
// QImage::cacheKey(): a changed picture is a new one), the least recently
// used going past kMaxInkRunBytes.
struct InkRuns {
  std::vector<std::uint32_t> rowStart;  // height + 1 offsets into runs
  std::vector<std::uint16_t> runs;      // x0, x1 (exclusive) pairs
  std::size_t Bytes() const { return rowStart.size() * 4 + runs.size() * 2 + 64; }
};
constexpr std::size_t kMaxInkRunBytes = std::size_t(16) << 20;

// Values kept by key within a budget of bytes, the least recently used
// going first; the value just kept always stays.
template <typename Key, typename Value, typename Hash = std::hash<Key>>
class LruCache {
 public:
  using SizeOf = std::size_t (*)(const Value&);
  LruCache(std::size_t maxBytes, SizeOf size) : maxBytes_(maxBytes), size_(size) {}

  Value* Find(const Key& key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return nullptr;
    order_.splice(order_.begin(), order_, it->second.used);
    return &it->second.value;
  }
  Value& Keep(const Key& key, Value value) {
    const std::size_t bytes = size_(value);
    while (!order_.empty() && bytes_ + bytes > maxBytes_) {
      auto last = entries_.find(order_.back());
      bytes_ -= size_(last->second.value);
      entries_.erase(last);
      order_.pop_back();
    }
    order_.push_front(key);
    bytes_ += bytes;
    return entries_.emplace(key, Entry{std::move(value), order_.begin()}).first->second.value;
  }
  void Clear() {
    entries_.clear();
    order_.clear();
    bytes_ = 0;
  }

 private:
  using Order = std::list<Key>;
  struct Entry {
    Value value;
    typename Order::iterator used;
  };
  std::unordered_map<Key, Entry, Hash> entries_;
  Order order_;  // most recently used first
  std::size_t bytes_ = 0, maxBytes_;
  SizeOf size_;
};

// Shared by every thread: the runs stay while a caller holds them.
class InkRunCache {
 public:
  static InkRunCache& Instance();
  // The runs of `image` (Format_RGB32 or ARGB32, at most 65,535 wide),
  // found first among the few the calling thread used last; they stay
  // while it asks for no others.
  const InkRuns& For(const QImage& image);
  void Clear();

 private:
  std::shared_ptr<const InkRuns> Shared(const QImage& image);
  std::mutex mutex_;
  LruCache<qint64, std::shared_ptr<const InkRuns>> runs_{
      kMaxInkRunBytes, [](const std::shared_ptr<const InkRuns>& r) { return r->Bytes(); }};
  bool cleanupRegistered_ = false;
};

struct PreparedPictureKey {
  qint64 image;
  int sl, st, sw, sh;  // source area, extents positive
  int w, h;            // device size, positive
  bool flipX, flipY;
  bool operator==(const PreparedPictureKey&) const = default;
};
struct PreparedPicturesKeyHash {
  std::size_t operator()(const PreparedPictureKey& k) const;
};

class PreparedPictures {
 public:
  using Key = PreparedPictureKey;
  static PreparedPictures& Instance();
  // The picture kept for `key` (null when none): shared by every thread,
  // each looking in a few of its own first. The picture stays while the
  // calling thread asks for no other.
  const QImage* Find(const Key& key);
  const QImage* Keep(const Key& key, QImage image);
  void Clear();

 private:
  const QImage* Mine(const Key& key, QImage image);
  LruCache<Key, QImage, PreparedPicturesKeyHash> pictures_{
      static_cast<std::size_t>(kMaxPreparedBytes),
      [](const QImage& i) { return static_cast<std::size_t>(i.sizeInBytes()); }};
  std::mutex mutex_;
  bool cleanupRegistered_ = false;
};

struct Dc::Impl {
  std::unique_ptr<QPainter> painter;
  bool preparing = false;  // stretching a picture for PreparedPictures
  const uchar* paintedBits = nullptr;  // the image buffer the painter began on
  // The font realised last, to skip the key lookup when texts in one font
  // follow each other.
  RealFont* lastFont = nullptr;
  std::uint64_t lastGeneration = 0;
  LogFont lastLf{};
  bool lastStock = false;
  int lastHeight = -1;
  bool lastVector = false;
  // The text whose prefixes were measured last, to skip its lookup while a
  // text is broken into lines: all its prefixes' advances, or (when they
  // could not be measured in one go) those measured one by one so far.
  RealFont* prefixFont = nullptr;
  std::uint64_t prefixGeneration = 0;
  std::string prefixText;
  const std::vector<int>* prefixWidths = nullptr;  // null: prefixOneByOne
  std::vector<int> prefixOneByOne;
  // The text looked up last (a line is drawn, then measured).
  RealFont* textFont = nullptr;
  std::uint64_t textGeneration = 0;
  std::string textText;
  TextEntry* textEntry = nullptr;

  RealFont& Realise(const Font& f, int deviceHeight, bool cellHeight, int weight, bool vector);
  // The entry of `text` (null when not kept) and its advance in `*width`.
  TextEntry* Text(RealFont& rf, std::string_view text, int* width);
  // Under a device scale: the same remembered lookups for the fonts
  // realised at the finer height, apart from those of the layout's.
  std::unique_ptr<Impl> scaled;
};

template <typename Draw>
auto Dc::InEachClipRect(Draw draw) -> decltype(draw()) {
  // The region is taken out of the state while it is drawn in, so that the
  // drawing (and any drawing it makes) goes under one rectangle.
  const std::shared_ptr<const std::vector<Rect16>> region = std::move(state_.region);
  const State outer = state_;
  State after = outer;
  decltype(draw()) result{};
  auto under = [&](int l, int t, int r, int b) {
    state_ = outer;
    state_.clipL = std::max(outer.clipL, l);
    state_.clipT = std::max(outer.clipT, t);
    state_.clipR = std::max(state_.clipL, std::min(outer.clipR, r));
    state_.clipB = std::max(state_.clipT, std::min(outer.clipB, b));
    result = draw();
    after = state_;
  };
  // Under no rectangle at all the drawing is still made (clipped away), so
  // that what it does to the state (the current position) is done.
  if (region->empty()) under(0, 0, 0, 0);
  for (const Rect16& r : *region) under(r.left, r.top, r.right, r.bottom);
  state_ = after;
  state_.clipped = outer.clipped;
  state_.clipL = outer.clipL;
  state_.clipT = outer.clipT;
  state_.clipR = outer.clipR;
  state_.clipB = outer.clipB;
  state_.region = region;
  return result;
}

}  // namespace orv
