/*
 * Copies each SVG source into the icons directory and renders it at four sizes beside the copy. A
 * failure is printed and remembered, and the work goes on with the next file, so one run reports
 * as many problems as it can. Only a missing output directory stops it at once.
 */
#include "icons.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

namespace gen {

namespace {

bool WriteFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  // A short write, as on a full disk, counts as a failure too.
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
    std::fprintf(stderr, "orvan_gen: cannot write %s\n", path.toLocal8Bit().constData());
    return false;
  }
  return true;
}

QImage Render(const QByteArray& svg, int size) {
  QSvgRenderer renderer(svg);
  QImage image(size, size, QImage::Format_ARGB32);
  // A new QImage has undefined pixels, and whatever the picture leaves unpainted must be
  // transparent.
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  renderer.render(&p, QRectF(0, 0, size, size));
  p.end();
  return image;
}

}  // namespace

bool WriteDesktopIcons(const std::string& dir) {
  const QString icons = QString::fromStdString(dir) + "/icons";
  if (!QDir().mkpath(icons)) {
    std::fprintf(stderr, "orvan_gen: cannot create %s\n", icons.toLocal8Bit().constData());
    return false;
  }
  bool ok = true;
  for (const char* name : {"orvanta", "orvanta-diagram"}) {
    const QString source = QStringLiteral(ORVAN_ICON_SOURCE_DIR "/") + name + ".svg";
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
      std::fprintf(stderr, "orvan_gen: cannot read %s\n", source.toLocal8Bit().constData());
      ok = false;
      continue;
    }
    const QByteArray svg = in.readAll();
    // The call stands before "&& ok" so that it still runs after an earlier failure.
    ok = WriteFile(icons + "/" + name + ".svg", svg) && ok;
    for (int size : {48, 64, 128, 256}) {
      const QString path = icons + "/" + name + "-" + QString::number(size) + ".png";
      if (!Render(svg, size).save(path, "PNG")) {
        std::fprintf(stderr, "orvan_gen: cannot write %s\n", path.toLocal8Bit().constData());
        ok = false;
      }
    }
  }
  return ok;
}

}  // namespace gen
