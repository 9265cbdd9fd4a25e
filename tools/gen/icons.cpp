/*
 * Composes SVG texts from a shared motif and writes each one both as it is and rendered to PNG in
 * several sizes. The PNGs are rendered from the same string that is saved as SVG, so a change to
 * the drawing reaches both. Problems are reported on standard error and as a false result.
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

// The program's motif on a 64-unit square, as the 32-pixel icon shows it:
// a cyan process box joined by a line with an arrow to a yellow decision
// diamond. `transform` places it.
std::string Motif(const char* transform) {
  // Later shapes cover earlier ones. The line runs to y = 29, one unit into the arrowhead that
  // starts at 28, so no gap shows between them. The transform scales the stroke width too.
  return std::string("  <g transform=\"") + transform +
         "\" stroke=\"#000000\" stroke-width=\"2.5\" stroke-linejoin=\"round\">\n"
         "    <rect x=\"10\" y=\"3\" width=\"44\" height=\"18\" rx=\"2\" fill=\"#00ffff\"/>\n"
         "    <line x1=\"32\" y1=\"21\" x2=\"32\" y2=\"29\"/>\n"
         "    <polygon points=\"27,28 37,28 32,34\" fill=\"#000000\"/>\n"
         "    <polygon points=\"32,35 59,48 32,61 5,48\" fill=\"#ffff00\"/>\n"
         "  </g>\n";
}

// Title and body are inserted unescaped, so the title must hold no XML special characters and the
// body must be well-formed markup.
std::string Svg(const std::string& title, const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" viewBox=\"0 0 64 64\">\n"
         "  <title>" + title + "</title>\n" + body + "</svg>\n";
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  // A short write counts as a failure too.
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
    std::fprintf(stderr, "orvan_gen: cannot write %s\n", path.toLocal8Bit().constData());
    return false;
  }
  return true;
}

QImage Render(const std::string& svg, int size) {
  QSvgRenderer renderer(QByteArray::fromStdString(svg));
  QImage image(size, size, QImage::Format_ARGB32);
  // A new QImage has undefined contents; clearing it leaves the area around the drawing
  // transparent.
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  renderer.render(&p, QRectF(0, 0, size, size));
  p.end();
  return image;
}

}  // namespace

std::string ProgramIconSvg() { return Svg("Orvanta", Motif("translate(0,0)")); }

// At scale 0.56 the motif's x range of 5 to 59 lands at about 18 to 48, and its y range of 3 to 61
// at about 20 to 52. That is inside the page (10 to 56 across) and below the fold, which ends at y
// = 14.
std::string DiagramIconSvg() {
  // A page with a folded corner, the motif on it.
  return Svg("Orvanta diagram",
             "  <path d=\"M10,2 H44 L56,14 V62 H10 Z\" fill=\"#ffffff\" stroke=\"#404040\" stroke-width=\"2\" "
             "stroke-linejoin=\"round\"/>\n"
             "  <path d=\"M44,2 V14 H56\" fill=\"#d0d0d0\" stroke=\"#404040\" stroke-width=\"2\" "
             "stroke-linejoin=\"round\"/>\n" +
                 Motif("translate(15,18) scale(0.56)"));
}

bool WriteDesktopIcons(const std::string& dir) {
  const QString icons = QString::fromStdString(dir) + "/icons";
  // mkpath also succeeds when the directory already exists, so the icons can be written again over
  // old ones.
  if (!QDir().mkpath(icons)) {
    std::fprintf(stderr, "orvan_gen: cannot create %s\n", icons.toLocal8Bit().constData());
    return false;
  }
  // One failure does not stop the rest: the remaining files are still attempted, and the result is
  // false if any failed.
  bool ok = true;
  const std::pair<const char*, std::string> pictures[] = {{"orvanta", ProgramIconSvg()},
                                                          {"orvanta-diagram", DiagramIconSvg()}};
  for (const auto& [name, svg] : pictures) {
    // The call stands before `&& ok`, because the other order would skip writing after an earlier
    // failure.
    ok = WriteFile(icons + "/" + name + ".svg", QByteArray::fromStdString(svg)) && ok;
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
