/*
 * Draws the small framed pictures that show what an object or entry looks like. The overloads for
 * objects and entries reduce a record to a picture name and a size; drawing then loads the named
 * bitmap, makes a white framed image and scales the picture into it. The recorded size decides
 * only the shape, while the pixels come from the bitmap itself.
 */
#include "objects/preview.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "diagram/records.h"
#include "editor/resources.h"
#include "objects/bitmapfile.h"
#include "platform/dc.h"

namespace orv {

namespace {

// Sides are raised to at least 1, so a zero or negative frame size still gives an image that can
// be painted on.
QImage Framed(int frameWidth, int frameHeight) {
  QImage image(std::max(frameWidth, 1), std::max(frameHeight, 1), QImage::Format_RGB32);
  image.fill(Qt::white);
  Dc dc(&image);
  dc.SelectPen(GetStockPen(BLACK_PEN));
  dc.SelectBrush(GetStockBrush(WHITE_BRUSH));
  dc.Rectangle(0, 0, image.width(), image.height());
  dc.Flush();
  return image;
}

}  // namespace

QImage PicturePreview(Resources& res, std::string_view bitmap, int width, int height, int frameWidth,
                      int frameHeight) {
  QImage picture;
  int pw = 0, ph = 0;
  bool loaded = LoadProgramBitmap(res, bitmap, &picture, &pw, &ph);
  QImage image = Framed(frameWidth, frameHeight);
  // A picture that can't be loaded still gives the empty frame, so callers get an image of the
  // asked size either way.
  if (!loaded || picture.isNull()) return image;
  Dc dc(&image);
  DrawScaledPicture(dc, Rect16{0, 0, static_cast<i16>(image.width()), static_cast<i16>(image.height())}, width,
                    height, picture, SRCCOPY);
  dc.Flush();
  return image;
}

// Leaves 4 units free on each side, hence the 8, and scales by the larger side. In a frame of 108
// by 108 the area is 100 by 100, so a 50 by 25 picture gets the box 4, 4, 104, 54. On false, box
// is left unwritten.
bool ScaledPictureBox(const Rect16& frame, int width, int height, Rect16* box) {
  const int m = std::max(width, height);
  const int areaW = frame.right - frame.left - 8, areaH = frame.bottom - frame.top - 8;
  if (m <= 0 || areaW <= 0 || areaH <= 0) return false;
  const int left = frame.left + 4, top = frame.top + 4;
  *box = Rect16{static_cast<i16>(left), static_cast<i16>(top), static_cast<i16>(left + width * areaW / m),
                static_cast<i16>(top + height * areaH / m)};
  return true;
}

void DrawScaledPicture(Dc& dc, const Rect16& frame, int width, int height, const QImage& picture,
                       std::uint32_t rop) {
  Rect16 box;
  // The box holds no values unless the call succeeds, so nothing may be drawn after a false
  // result.
  if (!ScaledPictureBox(frame, width, height, &box)) return;
  dc.StretchBlt(box.left, box.top, box.right - box.left, box.bottom - box.top, picture, 0, 0, picture.width(),
                picture.height(), rop);
}

QImage DrawPreview(Resources& res, const PreviewPicture& picture, int frameWidth, int frameHeight) {
  return PicturePreview(res, picture.bitmap, picture.width, picture.height, frameWidth, frameHeight);
}

PreviewPicture PreviewOfObject(const ObjectRecord& object) {
  // 1440 twips are 96 pixels at 100 %; the name as the 13 bytes of the
  // editor's current picture hold it.
  const Rect16& r = object.pictureRect;
  // 1440 / 96 gives the divisor 15: a rectangle from 300 to 1800 is 100 pixels wide. The absolute
  // value lets the edges stand in either order.
  return PreviewPicture{FieldText(object.pictureFile).substr(0, 12), static_cast<i16>(std::abs(r.right - r.left) / 15),
                        static_cast<i16>(std::abs(r.top - r.bottom) / 15)};
}

PreviewPicture PreviewOfEntry(const LibraryEntry& entry) {
  return PreviewPicture{FieldText(entry.entryBitmap), entry.entryWidth, entry.entryHeight};
}

PreviewPicture PreviewOfEntry(const ConnectorEntry& entry) {
  return PreviewPicture{FieldText(entry.bitmapFile), entry.width, entry.height};
}

QImage BlankPreview(int frameWidth, int frameHeight) { return Framed(frameWidth, frameHeight); }

}  // namespace orv
