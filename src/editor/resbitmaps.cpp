#include "editor/resbitmaps.h"

#include <QBitmap>
#include <QPixmap>
#include <string>

#include "editor/resources.h"
#include "platform/ansi.h"
#include "platform/ascii.h"

namespace orv {

QImage LoadResourceBitmap(const Resources& res, std::string_view name) {
  const std::string file = AsciiLowered(name);
  QImage image;
  if (!res.szProgramDir.empty())
    image.load(PathToQString(res.szProgramDir + "res/" + file + ".bmp"), "BMP");
  return image;
}

QIcon ProgramIcon(const Resources& res) {
  QImage icon = LoadResourceBitmap(res, "orvan");
  if (icon.isNull()) return QIcon();
  return QIcon(QPixmap::fromImage(icon));
}

QCursor HandCursor(const Resources& res) {
  QImage pic = LoadResourceBitmap(res, "hand");
  QImage mask = LoadResourceBitmap(res, "handmsk");
  if (pic.isNull() || mask.isNull() || pic.size() != mask.size()) return QCursor(Qt::PointingHandCursor);
  // A bitmap cursor: black pixels of the picture are black, white ones
  // white, where the mask is black; elsewhere the screen shows through.
  return QCursor(QBitmap::fromImage(pic), QBitmap::fromImage(mask), 10, 1);
}

}  // namespace orv
