// Reading the program's pictures: device-independent bitmap files of 1, 4,
// 8 or 24 bits per pixel with a core (12-byte) or info header. Every failing
// call shows exactly one error box (5020, 5030, 5040, 5010 or 5050) and
// returns nothing; callers then simply draw nothing for that picture.
//
// The pixel data is taken to follow the colour table directly (the offset
// field of the file header is not used). Rows are stored bottom-up; a
// negative height in an info header means top-down rows and reports its
// magnitude. Any file, however damaged, gives an error box, never a read
// outside the file's bytes.
#pragma once

#include <QImage>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace orv {

struct Resources;

// Limits on what is read. A file's data block (everything after the first
// 14 bytes) larger than kMaxBitmapBlock gives 5010 (insufficient memory);
// a picture wider or taller than kMaxBitmapSide pixels, or of more than
// kMaxBitmapPixels pixels, gives 5050 (unable to create bitmap).
inline constexpr std::uint32_t kMaxBitmapBlock = 64u << 20;
inline constexpr int kMaxBitmapSide = 32767;
inline constexpr std::int64_t kMaxBitmapPixels = std::int64_t(1) << 24;

// Reads the picture at `path` into `out` (Format_RGB32; a null image on
// failure) and reports its width and height in pixels. The size is reported
// as soon as the header is read, even when the pixels then fail.
//
// What a file gave is remembered in the editor's picture cache under the
// file's identity, size, modification and change times: the same file
// unchanged is not read again, while a file that changed on disk is read
// anew at its next use, and a missing or bad file shows its error box at
// every call as before.
bool LoadBitmapFile(Resources& res, const std::string& path, QImage* out, int* width, int* height);

// Reads only the width and height; shows 5020, 5030, 5040 or 5010 when the
// file or its header cannot be read, and leaves the places alone then.
void ReadBitmapSize(Resources& res, const std::string& path, int* width, int* height);

// The same for a picture named by a bare file name in the program
// directory (letter case ignored). A name that is refused (a path) or not
// found shows 5020. Within a PictureDrawing, LoadProgramBitmap shows a
// picture's message once per name (letter case ignored).
bool LoadProgramBitmap(Resources& res, std::string_view name, QImage* out, int* width, int* height);
void ReadProgramBitmapSize(Resources& res, std::string_view name, int* width, int* height);

// The SVG twin of the program picture `name` (NAME.svg beside NAME.bmp in
// the program directory), drawn at `width` x `height` pixels on white with
// smoothed edges: drawing finer than the screen uses it in place of the
// bitmap. A null image when the picture has no twin or its twin cannot be
// read (no message: the bitmap is drawn then). A size beyond kMaxTwinSide
// or kMaxTwinPixels gives the largest image of its shape within them. A
// twin is read once while its file is unchanged, and drawn once per size
// (about kTwinCacheBytes are kept).
inline constexpr int kMaxTwinSide = 8192;
inline constexpr std::int64_t kMaxTwinPixels = std::int64_t(1) << 24;
inline constexpr std::int64_t kMaxTwinFileBytes = std::int64_t(1) << 20;
inline constexpr std::int64_t kTwinCacheBytes = std::int64_t(32) << 20;
QImage ProgramPictureTwin(Resources& res, std::string_view name, int width, int height);
// Finds the twin of `name` and checks its file for the drawing under way,
// drawing nothing: ProgramPictureTwin then finds it at once, in any number
// of threads while PicturesAsRead lasts, at each size drawn before.
void CheckPictureTwin(Resources& res, std::string_view name);
// The size, in bitmap pixels each way, at which a document (PDF, SVG, a
// printed copy) holds a picture's twin: one drawing per picture.
inline constexpr int kDocumentTwinScale = 4;

// The reader without message boxes, on the bytes of a whole file: returns 0
// on success or the number of the message the file deserves. `out` may be
// null to read only the size (the header steps).
int DecodeBitmapBytes(std::string_view file, QImage* out, int* width, int* height);

// The pictures remembered by LoadBitmapFile; the editor owns one
// (Resources::pictureCache). At most kPictureCacheEntries files and about
// kPictureCacheBytes of pixels are kept.
inline constexpr int kPictureCacheEntries = 512;
inline constexpr std::int64_t kPictureCacheBytes = std::int64_t(32) << 20;
struct PictureCache;
// Makes `to` remember pictures in `from`'s cache (made when it has none).
void SharePictureCache(Resources& from, Resources& to);

// One drawing of many pictures (a redraw, a printout). While it lasts each
// picture file is looked up in the program directory and checked on disk
// once, and every use of it in this drawing shows the file as it was then;
// a file changed on disk shows at the next drawing. A picture that cannot
// be read shows its error box once per name in a drawing (a diagram may
// name a missing picture at thousands of objects) and again in the next
// drawing. Drawings may nest.
class PictureDrawing {
 public:
  explicit PictureDrawing(Resources& res);
  ~PictureDrawing();
  PictureDrawing(const PictureDrawing&) = delete;
  PictureDrawing& operator=(const PictureDrawing&) = delete;

 private:
  Resources& res_;
};

// While it lasts, the pictures of the drawing under way are only read:
// LoadProgramBitmap gives a picture the drawing has read already and
// nothing else (without a message), DerivedPicture keeps nothing new. The
// threads that share out the pixels of a drawing (the thread that laid it
// out having read its pictures and shown their messages) read them so, all
// at once.
class PicturesAsRead {
 public:
  explicit PicturesAsRead(Resources& res);
  ~PicturesAsRead();
  PicturesAsRead(const PicturesAsRead&) = delete;
  PicturesAsRead& operator=(const PicturesAsRead&) = delete;

 private:
  Resources& res_;
};

// A picture made from a remembered one (turned, cut...), kept beside it:
// `make` runs once per source picture and `variant` while the source is
// unchanged, so that drawing it again finds the same picture (and what the
// drawing keeps of it). Past kDerivedPictures pictures, new ones are made at
// each use.
inline constexpr int kDerivedPictures = 1024;
QImage DerivedPicture(Resources& res, const QImage& source, std::uint64_t variant,
                      const std::function<QImage()>& make);

// Forgets every remembered picture.
void ClearPictureCache(Resources& res);
// Number of pictures remembered (for tests).
int PictureCacheSize(const Resources& res);

}  // namespace orv
