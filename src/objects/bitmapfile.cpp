#include "objects/bitmapfile.h"

#include <sys/stat.h>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QSvgRenderer>
#include <cstring>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <new>
#include <unordered_map>
#include <unordered_set>

#include "editor/resources.h"
#include "editor/messages.h"
#include "editor/programfiles.h"
#include "platform/ansi.h"
#include "platform/ascii.h"
#include "platform/progdir.h"
#include "platform/safefile.h"

namespace orv {

namespace {

enum : int {
  kOk = 0,
  kInsufficientMemory = 5010,
  kNotFound = 5020,
  kNotReadable = 5030,
  kBadFormat = 5040,
  kCannotCreate = 5050,
};

constexpr int kFileHeaderSize = 14;

std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t U32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::int32_t I32(const unsigned char* p) { return static_cast<std::int32_t>(U32(p)); }

// The checks on the 14-byte file header: "BM" and a block size. Returns
// 0 or the message number; `blockSize` receives bfSize - 14.
int CheckFileHeader(const unsigned char* head, std::uint32_t* blockSize) {
  if (head[0] != 'B' || head[1] != 'M') return kBadFormat;
  std::uint32_t bfSize = U32(head + 2);
  if (bfSize < kFileHeaderSize) return kBadFormat;  // a size that cannot even hold the file header
  *blockSize = bfSize - kFileHeaderSize;
  if (*blockSize > kMaxBitmapBlock) return kInsufficientMemory;
  return kOk;
}

// What the header at the start of the block says.
struct DibHeader {
  bool core = false;
  std::uint32_t size = 0;  // header size in bytes
  std::int64_t width = 0;
  std::int64_t height = 0;  // magnitude
  bool topDown = false;
  int bits = 0;
  std::uint32_t compression = 0;
  std::uint64_t tableBytes = 0;
  int entryBytes = 4;
};

// The header that starts the block. Fails with 5040 when the block cannot
// hold the header it announces.
int ParseHeader(const unsigned char* block, std::size_t size, DibHeader* h) {
  if (size < 4) return kBadFormat;
  h->size = U32(block);
  if (h->size > size) return kBadFormat;
  if (h->size == 12) {
    h->core = true;
    h->width = U16(block + 4);
    h->height = U16(block + 6);
    h->bits = U16(block + 10);
    h->entryBytes = 3;
    h->tableBytes = h->bits == 24 ? 0 : (h->bits < 32 ? 3ull << h->bits : std::numeric_limits<std::uint64_t>::max());
    return kOk;
  }
  if (h->size < 16) return kBadFormat;
  h->width = I32(block + 4);
  std::int32_t height = I32(block + 8);
  if (height == std::numeric_limits<std::int32_t>::min()) return kBadFormat;
  h->topDown = height < 0;
  h->height = height < 0 ? -static_cast<std::int64_t>(height) : height;
  h->bits = U16(block + 14);
  h->compression = h->size >= 20 ? U32(block + 16) : 0;
  std::uint32_t clrUsed = h->size >= 36 ? U32(block + 32) : 0;
  if (clrUsed != 0)
    h->tableBytes = 4ull * clrUsed;
  else
    h->tableBytes = h->bits == 24 ? 0 : (h->bits < 32 ? 4ull << h->bits : std::numeric_limits<std::uint64_t>::max());
  return kOk;
}

QRgb Entry(const unsigned char* table, int entryBytes, int index) {
  const unsigned char* e = table + static_cast<std::ptrdiff_t>(index) * entryBytes;
  return qRgb(e[2], e[1], e[0]);
}

// Builds the picture from the block. Fails with 5050 for what cannot make a
// picture: compression, other depths, empty or oversized pictures, and a
// colour table or pixel data that runs past the block.
int DecodePixels(const unsigned char* block, std::size_t size, const DibHeader& h, QImage* out) {
  if (h.compression != 0) return kCannotCreate;
  if (h.bits != 1 && h.bits != 4 && h.bits != 8 && h.bits != 24) return kCannotCreate;
  if (h.width <= 0 || h.height <= 0) return kCannotCreate;
  if (h.width > kMaxBitmapSide || h.height > kMaxBitmapSide || h.width * h.height > kMaxBitmapPixels)
    return kCannotCreate;
  if (h.tableBytes > size - h.size) return kCannotCreate;
  const std::uint64_t pixelOffset = h.size + h.tableBytes;
  const std::uint64_t stride = ((static_cast<std::uint64_t>(h.width) * h.bits + 31) / 32) * 4;
  if (stride * static_cast<std::uint64_t>(h.height) > size - pixelOffset) return kCannotCreate;

  const int width = static_cast<int>(h.width);
  const int height = static_cast<int>(h.height);
  const unsigned char* table = block + h.size;
  const unsigned char* pixels = block + pixelOffset;

  // Palette of the indexed depths; indices past the table are black.
  QRgb palette[256];
  if (h.bits <= 8) {
    const std::uint64_t entries = h.tableBytes / static_cast<std::uint64_t>(h.entryBytes);
    const int count = 1 << h.bits;
    for (int i = 0; i < count; ++i)
      palette[i] = static_cast<std::uint64_t>(i) < entries ? Entry(table, h.entryBytes, i) : qRgb(0, 0, 0);
  }

  QImage image(width, height, QImage::Format_RGB32);
  if (image.isNull()) return kCannotCreate;
  for (int row = 0; row < height; ++row) {
    const unsigned char* src = pixels + static_cast<std::uint64_t>(row) * stride;
    QRgb* dst = reinterpret_cast<QRgb*>(image.scanLine(h.topDown ? row : height - 1 - row));
    switch (h.bits) {
      case 24:
        for (int x = 0; x < width; ++x, src += 3) dst[x] = qRgb(src[2], src[1], src[0]);
        break;
      case 8:
        for (int x = 0; x < width; ++x) dst[x] = palette[src[x]];
        break;
      case 4:
        for (int x = 0; x < width; ++x) dst[x] = palette[(x & 1) ? (src[x >> 1] & 0x0F) : (src[x >> 1] >> 4)];
        break;
      case 1:
        for (int x = 0; x < width; ++x) dst[x] = palette[(src[x >> 3] >> (7 - (x & 7))) & 1];
        break;
    }
  }
  *out = std::move(image);
  return kOk;
}

// Header, size report and (when `out` is given) pixels of a block.
// `sized`, when given, tells whether the size was reported.
int DecodeBlock(const unsigned char* block, std::size_t size, QImage* out, int* width, int* height,
                bool* sized = nullptr) {
  DibHeader h;
  if (int err = ParseHeader(block, size, &h)) return err;
  if (width) *width = static_cast<int>(h.width);
  if (height) *height = static_cast<int>(h.height);
  if (sized) *sized = true;
  if (!out) return kOk;
  return DecodePixels(block, size, h, out);
}

// Reads the file header and the data block of the file at `path`.
int ReadFileBlock(const std::string& path, QByteArray* block) {
  // Opened by its bytes (a name that is not UTF-8 opens too); only a
  // regular file.
  FilePtr opened(OpenRegularFile(path));
  QFile file;
  if (!opened || !file.open(opened.get(), QIODevice::ReadOnly)) return kNotFound;
  unsigned char head[kFileHeaderSize];
  if (file.read(reinterpret_cast<char*>(head), kFileHeaderSize) != kFileHeaderSize) return kNotReadable;
  std::uint32_t blockSize = 0;
  if (int err = CheckFileHeader(head, &blockSize)) return err;
  // A file shorter than its header claims cannot be read whole; find that
  // out before allocating for it.
  if (file.size() - kFileHeaderSize < static_cast<qint64>(blockSize)) return kNotReadable;
  try {
    block->resize(static_cast<qsizetype>(blockSize));
  } catch (const std::bad_alloc&) {
    return kInsufficientMemory;
  }
  if (file.read(block->data(), blockSize) != static_cast<qint64>(blockSize)) return kNotReadable;
  return kOk;
}

int LoadFromFile(const std::string& path, QImage* out, int* width, int* height,
                 bool* sized = nullptr) {
  QByteArray block;
  if (int err = ReadFileBlock(path, &block)) return err;
  return DecodeBlock(reinterpret_cast<const unsigned char*>(block.constData()),
                     static_cast<std::size_t>(block.size()), out, width, height, sized);
}

// What identifies one state of a file: a file replaced, rewritten or
// touched gets a new stamp.
struct FileStamp {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  std::int64_t modified = 0, changed = 0;  // nanoseconds
  bool operator==(const FileStamp&) const = default;
};

// The stamp of a regular file; false for anything else (missing files,
// directories), which is then read without the cache.
bool StampOf(const std::string& path, FileStamp* stamp) {
  struct stat st;
  if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  stamp->device = st.st_dev;
  stamp->inode = st.st_ino;
  stamp->size = st.st_size;
  stamp->modified = std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  stamp->changed = std::int64_t(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
  return true;
}

}  // namespace

// One file's outcome: its picture, or the message it gave (and the size,
// when its header was read before the failure).
struct PictureCache {
  struct Entry {
    FileStamp stamp;
    std::uint64_t checked = 0;  // the drawing in which the stamp was last compared
    int error = 0;
    bool sized = false;
    int width = 0, height = 0;
    QImage image;
  };
  std::unordered_map<std::string, Entry> entries;
  std::int64_t bytes = 0;
  // The current drawing (PictureDrawing): its number, how deeply it is
  // nested (0: none), and the program-directory names looked up in it.
  std::uint64_t drawing = 0;
  int depth = 0;
  std::unordered_map<std::string, std::optional<std::string>> names;
  // Pictures made from the ones above, by source picture and variant.
  struct DerivedKey {
    qint64 source;
    std::uint64_t variant;
    bool operator==(const DerivedKey&) const = default;
  };
  struct DerivedHash {
    std::size_t operator()(const DerivedKey& k) const {
      return std::hash<qint64>{}(k.source) * 31u ^ std::hash<std::uint64_t>{}(k.variant);
    }
  };
  std::unordered_map<DerivedKey, QImage, DerivedHash> derived;
  // The picture names (in lower case) whose error the current drawing has
  // shown.
  std::unordered_set<std::string> reported;
  // The pictures the current drawing has read, by their names as given
  // (in the program directory `loadedDir`): a name drawn again skips the
  // directory lookup and the file check, as the drawing shows each file
  // as it was when first checked anyway.
  struct Loaded {
    QImage image;
    int width = 0, height = 0;
  };
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, Loaded, NameHash, std::equal_to<>> loaded;
  std::string loadedDir;
  // While PicturesAsRead lasts: nothing above changes, and the twins below
  // are drawn by one thread at a time; a twin this drawing found already
  // is looked up by any number at once.
  int asRead = 0;
  std::shared_mutex twinsAsRead;
  // SVG twins by path: the document read (null when it cannot be read)
  // while the file is unchanged, and what it was drawn as, by size.
  struct Twin {
    FileStamp stamp;
    std::uint64_t checked = 0;
    std::shared_ptr<QSvgRenderer> renderer;
    std::unordered_map<std::uint64_t, QImage> drawn;  // width << 32 | height
  };
  std::unordered_map<std::string, Twin> twins;
  std::int64_t twinBytes = 0;
};

namespace {

PictureCache& CacheOf(Resources& res) {
  if (!res.pictureCache) res.pictureCache = std::make_shared<PictureCache>();
  return *res.pictureCache;
}

// The outcome of reading `path`, from the cache while the file is
// unchanged. False when the file has no stamp (it is then read uncached).
bool CachedLoad(Resources& res, const std::string& path, PictureCache::Entry* result) {
  PictureCache& cache = CacheOf(res);
  const std::uint64_t drawing = cache.depth > 0 ? cache.drawing : 0;
  auto it = cache.entries.find(path);
  if (drawing && it != cache.entries.end() && it->second.checked == drawing) {
    *result = it->second;  // already checked in this drawing
    return true;
  }
  FileStamp stamp;
  if (!StampOf(path, &stamp)) return false;
  if (it != cache.entries.end()) {
    if (it->second.stamp == stamp) {
      it->second.checked = drawing;
      *result = it->second;  // the picture's pixels are shared, not copied
      return true;
    }
    // The file changed: its picture and what was made of it go.
    std::erase_if(cache.derived, [source = it->second.image.cacheKey()](const auto& d) {
      return d.first.source == source;
    });
    cache.bytes -= it->second.image.sizeInBytes();
    cache.entries.erase(it);
  }
  PictureCache::Entry& entry = *result;
  entry = PictureCache::Entry{};
  entry.stamp = stamp;
  entry.checked = drawing;
  entry.error = LoadFromFile(path, &entry.image, &entry.width, &entry.height, &entry.sized);
  if (entry.error) entry.image = QImage();
  const std::int64_t bytes = entry.image.sizeInBytes();
  if (bytes > kPictureCacheBytes) return true;  // too large to keep
  if (static_cast<int>(cache.entries.size()) >= kPictureCacheEntries ||
      cache.bytes + bytes > kPictureCacheBytes) {
    cache.entries.clear();
    cache.derived.clear();
    cache.bytes = 0;
  }
  cache.bytes += bytes;
  cache.entries.emplace(path, entry);
  return true;
}

}  // namespace

int DecodeBitmapBytes(std::string_view file, QImage* out, int* width, int* height) {
  if (out) *out = QImage();
  const auto* bytes = reinterpret_cast<const unsigned char*>(file.data());
  if (file.size() < kFileHeaderSize) return kNotReadable;
  std::uint32_t blockSize = 0;
  if (int err = CheckFileHeader(bytes, &blockSize)) return err;
  if (file.size() - kFileHeaderSize < blockSize) return kNotReadable;
  return DecodeBlock(bytes + kFileHeaderSize, blockSize, out, width, height);
}

namespace {

// LoadBitmapFile without the message: 0 or the message number.
int LoadBitmapFileQuietly(Resources& res, const std::string& path, QImage* out, int* width, int* height) {
  PictureCache::Entry e;
  if (CachedLoad(res, path, &e)) {
    if (e.sized) {
      if (width) *width = e.width;
      if (height) *height = e.height;
    }
    if (out) *out = std::move(e.image);
    return e.error;
  }
  QImage image;
  int err = LoadFromFile(path, &image, width, height);
  if (out) *out = err ? QImage() : std::move(image);
  return err;
}

}  // namespace

bool LoadBitmapFile(Resources& res, const std::string& path, QImage* out, int* width, int* height) {
  const int err = LoadBitmapFileQuietly(res, path, out, width, height);
  if (err) ShowMessageAbout(res, err, path);
  return err == kOk;
}

void ReadBitmapSize(Resources& res, const std::string& path, int* width, int* height) {
  if (int err = LoadFromFile(path, nullptr, width, height)) ShowMessageAbout(res, err, path);
}

namespace {

// The program-directory lookup, once per name within a drawing.
std::optional<std::string> ProgramPicturePath(Resources& res, std::string_view name) {
  if (!res.pictureCache || res.pictureCache->depth == 0) return ProgramFilePath(res, name);
  std::string key = res.szProgramDir;
  key += '\0';
  key += name;
  auto& names = res.pictureCache->names;
  auto it = names.find(key);
  if (it == names.end()) it = names.emplace(std::move(key), ProgramFilePath(res, name)).first;
  return it->second;
}

}  // namespace

void SharePictureCache(Resources& from, Resources& to) {
  CacheOf(from);
  to.pictureCache = from.pictureCache;
}

PictureDrawing::PictureDrawing(Resources& res) : res_(res) {
  PictureCache& cache = CacheOf(res_);
  if (cache.depth++ == 0) {
    ++cache.drawing;
    cache.names.clear();
    cache.reported.clear();
    cache.loaded.clear();
  }
}

PictureDrawing::~PictureDrawing() {
  PictureCache& cache = CacheOf(res_);
  if (--cache.depth == 0) {
    cache.names.clear();
    cache.reported.clear();
    cache.loaded.clear();
  }
}

PicturesAsRead::PicturesAsRead(Resources& res) : res_(res) { ++CacheOf(res_).asRead; }
PicturesAsRead::~PicturesAsRead() { --CacheOf(res_).asRead; }

bool LoadProgramBitmap(Resources& res, std::string_view name, QImage* out, int* width, int* height) {
  PictureCache* drawing = res.pictureCache && res.pictureCache->depth > 0 ? res.pictureCache.get() : nullptr;
  if (res.pictureCache && res.pictureCache->asRead > 0) {
    // Only what the drawing read: a picture it could not read draws
    // nothing, its message shown already.
    const PictureCache& cache = *res.pictureCache;
    auto it = cache.loadedDir == res.szProgramDir ? cache.loaded.find(name) : cache.loaded.end();
    if (it == cache.loaded.end()) {
      if (out) *out = QImage();
      return false;
    }
    if (out) *out = it->second.image;
    if (width) *width = it->second.width;
    if (height) *height = it->second.height;
    return true;
  }
  if (drawing && drawing->loadedDir == res.szProgramDir) {
    auto it = drawing->loaded.find(name);
    if (it != drawing->loaded.end()) {
      if (out) *out = it->second.image;
      if (width) *width = it->second.width;
      if (height) *height = it->second.height;
      return true;
    }
  }
  std::optional<std::string> path = ProgramPicturePath(res, name);
  int err = kNotFound;
  if (path) {
    err = LoadBitmapFileQuietly(res, *path, out, width, height);
  } else if (out) {
    *out = QImage();
  }
  if (err == kOk) {
    if (drawing && out && width && height) {
      if (drawing->loadedDir != res.szProgramDir) {
        drawing->loaded.clear();
        drawing->loadedDir = res.szProgramDir;
      }
      drawing->loaded.emplace(std::string(name), PictureCache::Loaded{*out, *width, *height});
    }
    return true;
  }
  // Within one drawing a picture's message is shown once per name, not at
  // every object that names it.
  if (!res.pictureCache || res.pictureCache->depth == 0 ||
      res.pictureCache->reported.insert(AsciiLowered(name)).second)
    ShowMessageAbout(res, err, path ? *path : res.szProgramDir + std::string(name));
  return false;
}

namespace {

// The twin `twinName` (NAME.svg) as its file is now: read once while the
// file is unchanged, its file checked once per drawing. Null when it has
// no file.
PictureCache::Twin* TwinOf(Resources& res, const std::string& twinName) {
  const std::optional<std::string> path = ProgramPicturePath(res, twinName);
  if (!path) return nullptr;
  PictureCache& cache = CacheOf(res);
  const std::uint64_t drawing = cache.depth > 0 ? cache.drawing : 0;
  PictureCache::Twin* twin = nullptr;
  auto it = cache.twins.find(*path);
  if (it != cache.twins.end() && drawing && it->second.checked == drawing) {
    twin = &it->second;
  } else {
    FileStamp stamp;
    if (!StampOf(*path, &stamp)) return nullptr;
    if (it != cache.twins.end() && it->second.stamp == stamp) {
      twin = &it->second;
    } else {
      if (it != cache.twins.end()) {
        for (const auto& [size, image] : it->second.drawn) cache.twinBytes -= image.sizeInBytes();
        cache.twins.erase(it);
      }
      PictureCache::Twin made;
      made.stamp = stamp;
      // Opened by its bytes, a regular file only, as the bitmaps are.
      FilePtr opened(OpenRegularFile(*path));
      QFile file;
      if (stamp.size <= kMaxTwinFileBytes && opened && file.open(opened.get(), QIODevice::ReadOnly)) {
        auto renderer = std::make_shared<QSvgRenderer>(file.read(kMaxTwinFileBytes));
        if (renderer->isValid()) made.renderer = std::move(renderer);
      }
      twin = &cache.twins.emplace(*path, std::move(made)).first->second;
    }
    twin->checked = drawing;
  }
  return twin;
}

// The name of the twin of the picture `name` (NAME.bmp): NAME.svg; empty
// for a name that is no bitmap's.
std::string TwinName(std::string_view name) {
  if (name.size() < 4 || AsciiLowered(name.substr(name.size() - 4)) != ".bmp") return std::string();
  std::string twinName(name.substr(0, name.size() - 4));
  twinName += ".svg";
  return twinName;
}

}  // namespace

void CheckPictureTwin(Resources& res, std::string_view name) {
  const std::string twinName = TwinName(name);
  if (twinName.empty()) return;
  std::unique_lock<std::shared_mutex> asRead;
  if (res.pictureCache && res.pictureCache->asRead > 0)
    asRead = std::unique_lock<std::shared_mutex>(res.pictureCache->twinsAsRead);
  TwinOf(res, twinName);
}

QImage ProgramPictureTwin(Resources& res, std::string_view name, int width, int height) {
  if (width <= 0 || height <= 0) return QImage();
  // Larger than that, drawn at the largest size of the same shape (and
  // stretched by the caller).
  const double over = std::max({double(width) / kMaxTwinSide, double(height) / kMaxTwinSide,
                                std::sqrt(double(width) * height / double(kMaxTwinPixels)), 1.0});
  if (over > 1.0) {
    width = std::max(1, static_cast<int>(width / over));
    height = std::max(1, static_cast<int>(height / over));
  }
  const std::string twinName = TwinName(name);
  if (twinName.empty()) return QImage();
  const std::uint64_t key = std::uint64_t(std::uint32_t(width)) << 32 | std::uint32_t(height);
  std::unique_lock<std::shared_mutex> asRead;
  if (res.pictureCache && res.pictureCache->asRead > 0) {
    // What this drawing looked up already is only read.
    PictureCache& cache = *res.pictureCache;
    {
      std::shared_lock<std::shared_mutex> reading(cache.twinsAsRead);
      if (cache.depth > 0) {
        std::string nameKey = res.szProgramDir;
        nameKey += '\0';
        nameKey += twinName;
        if (auto n = cache.names.find(nameKey); n != cache.names.end()) {
          if (!n->second) return QImage();
          if (auto t = cache.twins.find(*n->second); t != cache.twins.end() && t->second.checked == cache.drawing) {
            if (!t->second.renderer) return QImage();
            if (auto d = t->second.drawn.find(key); d != t->second.drawn.end()) return d->second;
          }
        }
      }
    }
    asRead = std::unique_lock<std::shared_mutex>(cache.twinsAsRead);
  }
  PictureCache& cache = CacheOf(res);
  PictureCache::Twin* twin = TwinOf(res, twinName);
  if (!twin || !twin->renderer) return QImage();
  if (auto d = twin->drawn.find(key); d != twin->drawn.end()) return d->second;
  QImage image(width, height, QImage::Format_RGB32);
  if (image.isNull()) return QImage();
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    twin->renderer->render(&painter, QRectF(0, 0, width, height));
  }
  const std::int64_t bytes = image.sizeInBytes();
  if (cache.twinBytes + bytes > kTwinCacheBytes) {
    for (auto& [twinPath, t] : cache.twins) t.drawn.clear();
    cache.twinBytes = 0;
  }
  if (bytes <= kTwinCacheBytes) {
    twin->drawn.emplace(key, image);
    cache.twinBytes += bytes;
  }
  return image;
}

void ReadProgramBitmapSize(Resources& res, std::string_view name, int* width, int* height) {
  std::optional<std::string> path = ProgramFilePath(res, name);
  if (!path) {
    ShowMessageAbout(res, kNotFound, res.szProgramDir + std::string(name));
    return;
  }
  ReadBitmapSize(res, *path, width, height);
}

QImage DerivedPicture(Resources& res, const QImage& source, std::uint64_t variant,
                      const std::function<QImage()>& make) {
  PictureCache& cache = CacheOf(res);
  auto& derived = cache.derived;
  const PictureCache::DerivedKey key{source.cacheKey(), variant};
  auto it = derived.find(key);
  if (it != derived.end()) return it->second;
  QImage made = make();
  if (cache.asRead > 0) return made;
  if (static_cast<int>(derived.size()) < kDerivedPictures) derived.emplace(key, made);
  return made;
}

void ClearPictureCache(Resources& res) {
  if (res.pictureCache) {
    res.pictureCache->entries.clear();
    res.pictureCache->derived.clear();
    res.pictureCache->bytes = 0;
    res.pictureCache->twins.clear();
    res.pictureCache->twinBytes = 0;
  }
}

int PictureCacheSize(const Resources& res) {
  return res.pictureCache ? static_cast<int>(res.pictureCache->entries.size()) : 0;
}

}  // namespace orv
