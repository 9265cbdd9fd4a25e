#include "editor/resources.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>
#include <cmath>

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

QImage LoadResourcePicture(const Editor& ed, std::string_view name, double ratio) {
  QImage bitmap = LoadResourceBitmap(ed, name);
  if (ratio == 1.0 || bitmap.isNull() || ed.doc.szProgramDir.empty()) return bitmap;
  QFile file(PathToQString(ed.doc.szProgramDir + "res/" + AsciiLowered(name) + ".svg"));
  constexpr qint64 kMaxTwinBytes = qint64(1) << 20;
  if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxTwinBytes) return bitmap;
  QSvgRenderer twin(file.read(kMaxTwinBytes));
  if (!twin.isValid()) return bitmap;
  const QSize size(static_cast<int>(std::lround(bitmap.width() * ratio)),
                   static_cast<int>(std::lround(bitmap.height() * ratio)));
  QImage drawn(size, QImage::Format_RGB32);
  if (drawn.isNull()) return bitmap;
  drawn.fill(Qt::white);
  {
    QPainter p(&drawn);
    p.setRenderHint(QPainter::Antialiasing, true);
    twin.render(&p, QRectF(0, 0, size.width(), size.height()));
  }
  drawn.setDevicePixelRatio(ratio);
  return drawn;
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
