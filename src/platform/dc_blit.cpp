#include "platform/dc.h"
#include "platform/dcimpl.h"

#include <QCoreApplication>
#include <cstring>

namespace orv {

using namespace dc_detail;

// ---- Block transfers -------------------------------------------------------

bool Dc::PatBlt(int x, int y, int w, int h, RasterOp rop) {
  if (state_.region) return InEachClipRect([&] { return PatBlt(x, y, w, h, rop); });
  if (!device_) return false;
  DeviceRect d = Normalized(ToDevice(Point{x, y}), ToDevice(Point{x + w, y + h}));
  unsigned code = (rop >> 16) & 0xFF;
  // Clip first (to the image and the clip rectangle), then test: what is
  // left may be nothing.
  if (image_) {
    int cx0, cy0, cx1, cy1;
    DeviceClip(&cx0, &cy0, &cx1, &cy1);
    if (!ClipRect(&d, cx0, cy0, cx1, cy1)) return true;
  } else if (state_.clipped && !ClipRect(&d, state_.clipL, state_.clipT, state_.clipR, state_.clipB)) {
    return true;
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
  for (int yy = d.y0; yy < d.y1; ++yy) {
    QRgb* row = reinterpret_cast<QRgb*>(image_->scanLine(yy));
    if (code == 0xF0) {
      FillPixels(row + d.x0, d.x1 - d.x0, pat | 0xFF000000u);
      continue;
    }
    for (int xx = d.x0; xx < d.x1; ++xx) row[xx] = Rop3(code, pat, 0, row[xx]);
  }
  return true;
}

bool Dc::BlitFromImage(int dl, int dt, int dw, int dh, const QImage& src, int sl, int st, int sw,
                       int sh, RasterOp rop) {
  // Under a clip region the picture is prepared (or the page's own area
  // taken) once, then set within each rectangle.
  if (state_.region)
    return InEachClipRect([&] { return BlitFromImage(dl, dt, dw, dh, src, sl, st, sw, sh, rop); });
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

  if (!image_) {
    // A paint device that is not an image: draw the source picture.
    QPainter* p = Painter();
    if (!p) return false;
    // Only the part of the source rectangle inside the picture is drawn (a
    // size read from a file may name far more than the picture holds),
    // into the matching part of the destination; the rest stays.
    const QRect inside = QRect(sl, st, sw, sh).intersected(src.rect());
    if (inside.isEmpty()) return true;
    const double kx = double(dw) / sw, ky = double(dh) / sh;
    const int fromLeft = flipX ? sl + sw - (inside.x() + inside.width()) : inside.x() - sl;
    const int fromTop = flipY ? st + sh - (inside.y() + inside.height()) : inside.y() - st;
    const QRectF target(dl + fromLeft * kx, dt + fromTop * ky, inside.width() * kx, inside.height() * ky);
    if (code != 0x33 && code != 0x88 && code != 0xCC) return false;
    // The part as drawn is kept, so that a picture drawn again is the same
    // image, which a document holds once.
    const PreparedPictures::Key key{src.cacheKey(), inside.x(), inside.y(), inside.width(), inside.height(),
                                    -1 - static_cast<int>(code), -1, flipX, flipY};
    PreparedPictures& pictures = PreparedPictures::Instance();
    const QImage* kept = pictures.Find(key);
    if (!kept) {
      QImage part = src.copy(inside).convertToFormat(QImage::Format_ARGB32);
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
      }
      kept = pictures.Keep(key, std::move(part));
    }
    ApplyClip(*p);
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    p->drawImage(target, *kept);
    return true;
  }

  // Clip the destination to the image and the clip rectangle.
  int cx0, cy0, cx1, cy1;
  DeviceClip(&cx0, &cy0, &cx1, &cy1);
  int x0 = std::max(dl, cx0), x1 = std::min(dl + dw, cx1);
  int y0 = std::max(dt, cy0), y1 = std::min(dt + dh, cy1);
  if (x1 <= x0 || y1 <= y0) return true;

  // Source column range of each destination column: a shrink ANDs the
  // columns it drops, so thin dark lines survive it.
  auto range = [](int i, int n, int sn, bool flip, int* a, int* b) {
    int lo, hi;
    if (n >= sn) {
      lo = static_cast<int>(static_cast<long long>(i) * sn / n);
      hi = lo + 1;
    } else {
      lo = static_cast<int>(static_cast<long long>(i) * sn / n);
      hi = static_cast<int>(static_cast<long long>(i + 1) * sn / n);
      if (hi <= lo) hi = lo + 1;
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

  if (oneToOne && code == 0x88 && srcW <= 0xFFFF) {
    // A picture ANDed pixel for pixel: only its inked pixels change the
    // destination (a white one leaves it as it is).
    const InkRuns& ink = InkRunCache::Instance().For(src);
    for (int y = y0; y < y1; ++y) {
      const int sy = st + (y - dt);
      if (sy < 0 || sy >= srcH) continue;
      const QRgb* srow = srcRow(sy);
      QRgb* drow = dstRow(y);
      // The source columns the clipped destination row covers.
      const int sa = std::max(x0, dl - sl) - dl + sl, sb = std::min(x1, dl - sl + srcW) - dl + sl;
      for (std::uint32_t r = ink.rowStart[sy]; r < ink.rowStart[sy + 1]; r += 2) {
        const int a = std::max<int>(ink.runs[r], sa), b = std::min<int>(ink.runs[r + 1], sb);
        if (a < b) AndPixels(drow + (a - sl + dl), srow + a, b - a);
      }
    }
    return true;
  }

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

InkRunCache& InkRunCache::Instance() {
  static InkRunCache* cache = new InkRunCache;  // emptied with the application
  return *cache;
}

namespace {
// What a thread found last in the caches every thread shares, so that it
// looks there without the caches' locks (dropped wholesale past a bound).
constexpr std::size_t kMineKept = 256;
struct ThreadPictures {
  std::unordered_map<qint64, std::shared_ptr<const InkRuns>> ink;
  std::unordered_map<PreparedPictures::Key, QImage, PreparedPicturesKeyHash> prepared;
};
ThreadPictures& MinePictures() {
  thread_local ThreadPictures mine;
  return mine;
}
}  // namespace

const InkRuns& InkRunCache::For(const QImage& image) {
  const qint64 key = image.cacheKey();
  auto& mine = MinePictures().ink;
  if (auto it = mine.find(key); it != mine.end()) return *it->second;
  if (mine.size() >= kMineKept) mine.clear();
  return *mine.emplace(key, Shared(image)).first->second;
}

std::shared_ptr<const InkRuns> InkRunCache::Shared(const QImage& image) {
  const qint64 key = image.cacheKey();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (const std::shared_ptr<const InkRuns>* kept = runs_.Find(key)) return *kept;
    if (!cleanupRegistered_) {
      qAddPostRoutine([] { Instance().Clear(); });
      cleanupRegistered_ = true;
    }
  }
  auto runs = std::make_shared<InkRuns>();
  const int w = image.width(), h = image.height();
  runs->rowStart.reserve(static_cast<std::size_t>(h) + 1);
  for (int y = 0; y < h; ++y) {
    runs->rowStart.push_back(static_cast<std::uint32_t>(runs->runs.size()));
    const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < w;) {
      while (x < w && (row[x] & 0xFFFFFFu) == 0xFFFFFFu) ++x;
      if (x == w) break;
      const int start = x;
      while (x < w && (row[x] & 0xFFFFFFu) != 0xFFFFFFu) ++x;
      runs->runs.push_back(static_cast<std::uint16_t>(start));
      runs->runs.push_back(static_cast<std::uint16_t>(x));
    }
  }
  runs->rowStart.push_back(static_cast<std::uint32_t>(runs->runs.size()));
  std::lock_guard<std::mutex> lock(mutex_);
  // Another thread may have kept the same runs meanwhile: either is right.
  if (const std::shared_ptr<const InkRuns>* kept = runs_.Find(key)) return *kept;
  return runs_.Keep(key, std::move(runs));
}

void InkRunCache::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  runs_.Clear();
  cleanupRegistered_ = false;
}

PreparedPictures& PreparedPictures::Instance() {
  static PreparedPictures* pictures = new PreparedPictures;  // emptied with the application
  return *pictures;
}

std::size_t PreparedPicturesKeyHash::operator()(const PreparedPictureKey& k) const {
  std::size_t h = std::hash<qint64>{}(k.image);
  for (int v : {k.sl, k.st, k.sw, k.sh, k.w, k.h, int(k.flipX) | int(k.flipY) << 1})
    h = h * 1000003u ^ static_cast<std::size_t>(v);
  return h;
}

const QImage* PreparedPictures::Mine(const Key& key, QImage image) {
  auto& mine = MinePictures().prepared;
  if (mine.size() >= kMineKept) mine.clear();
  return &mine.insert_or_assign(key, std::move(image)).first->second;
}

const QImage* PreparedPictures::Find(const Key& key) {
  auto& mine = MinePictures().prepared;
  if (auto it = mine.find(key); it != mine.end()) return &it->second;
  QImage found;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    const QImage* kept = pictures_.Find(key);
    if (!kept) return nullptr;
    found = *kept;
  }
  return Mine(key, std::move(found));
}

const QImage* PreparedPictures::Keep(const Key& key, QImage image) {
  QImage kept;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!cleanupRegistered_) {
      qAddPostRoutine([] { Instance().Clear(); });
      cleanupRegistered_ = true;
    }
    const QImage* found = pictures_.Find(key);
    kept = found ? *found : pictures_.Keep(key, std::move(image));
  }
  return Mine(key, std::move(kept));
}

void PreparedPictures::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  pictures_.Clear();
  cleanupRegistered_ = false;
}

bool Dc::StretchBlt(int x, int y, int w, int h, const QImage& src, int sx, int sy, int sw, int sh,
                    RasterOp rop) {
  if (!device_ || src.isNull()) return false;
  Point a = ToDevice(Point{x, y});
  Point b = ToDevice(Point{x + w, y + h});
  // A picture wholly outside the clip sets nothing (its box taken a pixel
  // wider each way, whichever way it runs).
  if (ClippedAway(std::min(a.x, b.x) - 1, std::min(a.y, b.y) - 1, std::max(a.x, b.x) + 2,
                  std::max(a.y, b.y) + 2))
    return true;
  // A picture stretched or mirrored onto an image: from the copy kept at
  // its device size, pixel for pixel.
  const unsigned code = (rop >> 16) & 0xFF;
  if (image_ && !impl_->preparing && RopUsesSource(code) && b.x != a.x && b.y != a.y && sw != 0 &&
      sh != 0) {
    int dl = a.x, dt = a.y, dw = b.x - a.x, dh = b.y - a.y;
    int sl = sx, st = sy;
    bool flipX = false, flipY = false;
    if (dw < 0) { dl += dw + 1; dw = -dw; flipX = !flipX; }
    if (dh < 0) { dt += dh + 1; dh = -dh; flipY = !flipY; }
    if (sw < 0) { sl += sw + 1; sw = -sw; flipX = !flipX; }
    if (sh < 0) { st += sh + 1; sh = -sh; flipY = !flipY; }
    const bool stretched = dw != sw || dh != sh || flipX || flipY;
    const bool inside = sl >= 0 && st >= 0 && sl + sw <= src.width() && st + sh <= src.height();
    if (stretched && inside && std::int64_t(dw) * dh <= kMaxPreparedPixels) {
      const PreparedPictures::Key key{src.cacheKey(), sl, st, sw, sh, dw, dh, flipX, flipY};
      PreparedPictures& pictures = PreparedPictures::Instance();
      const QImage* prepared = pictures.Find(key);
      if (!prepared) {
        QImage image(dw, dh, QImage::Format_RGB32);
        if (image.isNull()) return false;
        {
          Dc stretch(&image);
          stretch.impl_->preparing = true;
          stretch.StretchBlt(flipX ? dw - 1 : 0, flipY ? dh - 1 : 0, flipX ? -dw : dw, flipY ? -dh : dh,
                             src, sl, st, sw, sh, SRCCOPY);
        }
        prepared = pictures.Keep(key, std::move(image));
      }
      return BlitFromImage(dl, dt, dw, dh, *prepared, 0, 0, dw, dh, rop);
    }
  }
  if (src.format() == QImage::Format_RGB32 || src.format() == QImage::Format_ARGB32)
    return BlitFromImage(a.x, a.y, b.x - a.x, b.y - a.y, src, sx, sy, sw, sh, rop);
  QImage converted = src.convertToFormat(QImage::Format_RGB32);
  return BlitFromImage(a.x, a.y, b.x - a.x, b.y - a.y, converted, sx, sy, sw, sh, rop);
}

bool Dc::StretchBlt(int x, int y, int w, int h, Dc& src, int sx, int sy, int sw, int sh,
                    RasterOp rop) {
  if (!device_) return false;
  unsigned code = (rop >> 16) & 0xFF;
  Point a = ToDevice(Point{x, y});
  Point b = ToDevice(Point{x + w, y + h});
  if (!RopUsesSource(code)) {
    // A pattern or destination operation: no source needed.
    return BlitFromImage(a.x, a.y, b.x - a.x, b.y - a.y, QImage(1, 1, QImage::Format_RGB32), 0,
                         0, 1, 1, rop);
  }
  if (!src.image_) return false;
  Point sa = src.ToDevice(Point{sx, sy});
  Point sb = src.ToDevice(Point{sx + sw, sy + sh});
  if (src.image_ == image_) {
    // Copying within one image: take the source area first, only its part
    // inside the image (as from another picture, the rest of the source is
    // outside and leaves the destination as it is). A negative extent runs
    // back from its origin pixel.
    int sl = sa.x, st = sa.y, sw = sb.x - sa.x, sh = sb.y - sa.y;
    if (sw < 0) sl += sw + 1;
    if (sh < 0) st += sh + 1;
    DeviceRect area{sl, st, sl + std::abs(sw), st + std::abs(sh)};
    if (!ClipRect(&area, 0, 0, image_->width(), image_->height())) return true;
    QImage part = image_->copy(area.x0, area.y0, area.x1 - area.x0, area.y1 - area.y0);
    return BlitFromImage(a.x, a.y, b.x - a.x, b.y - a.y, part, sa.x - area.x0, sa.y - area.y0,
                         sw, sh, rop);
  }
  return BlitFromImage(a.x, a.y, b.x - a.x, b.y - a.y, *src.image_, sa.x, sa.y, sb.x - sa.x,
                       sb.y - sa.y, rop);
}

bool Dc::BitBlt(int x, int y, int w, int h, Dc& src, int sx, int sy, RasterOp rop) {
  // The source extent is the same logical size in the source's mapping.
  return StretchBlt(x, y, w, h, src, sx, sy, w, h, rop);
}

ColorRef Dc::SetPixel(int x, int y, ColorRef c) {
  if (state_.region) {
    // Set under the rectangle it lies in, if any.
    ColorRef set = CLR_INVALID;
    InEachClipRect([&] {
      const ColorRef r = SetPixel(x, y, c);
      if (r != CLR_INVALID) set = r;
      return r;
    });
    return set;
  }
  Point d = ToDevice(Point{x, y});
  if (image_) {
    if (d.x < 0 || d.y < 0 || d.x >= image_->width() || d.y >= image_->height()) return CLR_INVALID;
    if (state_.clipped && (d.x < state_.clipL || d.x >= state_.clipR || d.y < state_.clipT ||
                           d.y >= state_.clipB))
      return CLR_INVALID;
    Wrote();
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
  Point d = ToDevice(Point{x, y});
  if (d.x < 0 || d.y < 0 || d.x >= image_->width() || d.y >= image_->height()) return CLR_INVALID;
  return FromQRgb(reinterpret_cast<const QRgb*>(image_->constScanLine(d.y))[d.x]);
}

}  // namespace orv

namespace orv {

QImage Dc::CopyPixels(int x, int y, int w, int h) {
  if (!image_) return QImage();
  Flush();
  DeviceRect d{x, y, x + w, y + h};
  if (!ClipRect(&d, 0, 0, image_->width(), image_->height())) return QImage();
  return image_->copy(d.x0, d.y0, d.x1 - d.x0, d.y1 - d.y0);
}

void Dc::PutPixels(int x, int y, const QImage& pixels) {
  if (!image_ || pixels.isNull()) return;
  Flush();
  Wrote();
  DeviceRect d{x, y, x + pixels.width(), y + pixels.height()};
  if (!ClipRect(&d, 0, 0, image_->width(), image_->height())) return;
  const QImage src = pixels.format() == image_->format() ? pixels : pixels.convertToFormat(image_->format());
  const qsizetype bytes = qsizetype(d.x1 - d.x0) * 4;
  for (int yy = d.y0; yy < d.y1; ++yy)
    std::memcpy(image_->scanLine(yy) + qsizetype(d.x0) * 4,
                src.constScanLine(yy - y) + qsizetype(d.x0 - x) * 4, static_cast<std::size_t>(bytes));
}

}  // namespace orv
