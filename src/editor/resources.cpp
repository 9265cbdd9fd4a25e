#include "editor/resources.h"

#include <QBitmap>
#include <QPixmap>
#include <string>

#include "editor/editor.h"
#include "platform/ansi.h"
#include "platform/ascii.h"

namespace orv {

QImage LoadResourceBitmap(const Editor& ed, std::string_view name) {
  const std::string file = AsciiLowered(name);
  QImage image;
  if (!ed.doc.szProgramDir.empty())
    image.load(PathToQString(ed.doc.szProgramDir + "res/" + file + ".bmp"), "BMP");
  return image;
}

QIcon ProgramIcon(const Editor& ed) {
  QImage icon = LoadResourceBitmap(ed, "orvan");
  if (icon.isNull()) return QIcon();
  return QIcon(QPixmap::fromImage(icon));
}

QCursor HandCursor(const Editor& ed) {
  QImage pic = LoadResourceBitmap(ed, "hand");
  QImage mask = LoadResourceBitmap(ed, "handmsk");
  if (pic.isNull() || mask.isNull() || pic.size() != mask.size()) return QCursor(Qt::PointingHandCursor);
  // A bitmap cursor: black pixels of the picture are black, white ones
  // white, where the mask is black; elsewhere the screen shows through.
  return QCursor(QBitmap::fromImage(pic), QBitmap::fromImage(mask), 10, 1);
}

}  // namespace orv
