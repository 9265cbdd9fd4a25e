#include "editor/resbitmaps.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>
#include <cmath>

#include <QBitmap>
#include <QPixmap>
#include <cstdint>
#include <optional>
#include <string>

#include "editor/resources.h"
#include "platform/ascii.h"
#include "platform/safefile.h"

namespace orv {

namespace {
// The program's own pictures are small; a larger file is not one.
constexpr std::uint64_t kMaxResourceBytes = std::uint64_t(64) << 20;
}  // namespace

QImage LoadResourceBitmap(const Resources& res, std::string_view name) {
  const std::string file = AsciiLowered(name);
  QImage image;
  if (res.szProgramDir.empty()) return image;
  // Read by the path's bytes (a program directory whose name is not UTF-8
  // too), then decoded.
  if (std::optional<std::string> bytes = ReadRegularFile(res.szProgramDir + "res/" + file + ".bmp", kMaxResourceBytes))
    image.loadFromData(reinterpret_cast<const uchar*>(bytes->data()), static_cast<int>(bytes->size()), "BMP");
  return image;
}

QImage LoadResourcePicture(const Resources& res, std::string_view name, double ratio) {
  QImage bitmap = LoadResourceBitmap(res, name);
  if (ratio == 1.0 || bitmap.isNull() || res.szProgramDir.empty()) return bitmap;
  constexpr std::uint64_t kMaxTwinBytes = std::uint64_t{1} << 20;
  const std::optional<std::string> svg =
      ReadRegularFile(res.szProgramDir + "res/" + AsciiLowered(name) + ".svg", kMaxTwinBytes);
  if (!svg) return bitmap;
  QSvgRenderer twin(QByteArray(svg->data(), static_cast<qsizetype>(svg->size())));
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
