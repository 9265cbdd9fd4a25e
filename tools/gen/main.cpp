// orvan_gen DIR: writes the default program directory into DIR: the library
// pictures and connector pictures (each NAME.bmp with its SVG twin
// NAME.svg), the library files, the sample diagram,
// in DIR/res the toolbar bitmaps (with their twins), the logo, the icon and
// the cursor, and in DIR/icons the desktop icons.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

#include "bmpout.h"
#include "icons.h"
#include "library.h"
#include "objects/fonttable.h"
#include "pictures.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: orvan_gen DIR\n");
    return 2;
  }
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  const std::string dir = argv[1];
  const std::string res = dir + "/res";
  if (!QDir().mkpath(QString::fromStdString(res))) {
    std::fprintf(stderr, "orvan_gen: cannot create %s\n", res.c_str());
    return 1;
  }

  bool ok = true;
  auto write = [&](const std::vector<gen::Picture>& pictures, const std::string& into) {
    for (const gen::Picture& p : pictures) {
      if (!gen::WriteBmp(p.image, p.bits, into + "/" + p.file)) {
        std::fprintf(stderr, "orvan_gen: cannot write %s/%s\n", into.c_str(), p.file.c_str());
        ok = false;
      }
      if (p.svg.isEmpty()) continue;
      const std::string twin = into + "/" + p.file.substr(0, p.file.rfind('.')) + ".svg";
      QFile file(QString::fromStdString(twin));
      if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(p.svg) != p.svg.size() ||
          !file.flush()) {
        std::fprintf(stderr, "orvan_gen: cannot write %s\n", twin.c_str());
        ok = false;
      }
    }
  };
  write(gen::LibraryPictures(), dir);
  write(gen::ConnectorPictures(), dir);
  write(gen::ToolbarPictures(), res);
  write(gen::ShellPictures(), res);

  orv::FontTable fonts;
  orv::BuildFontTable(fonts);
  ok = gen::WriteLibraries(dir, fonts) && ok;
  ok = gen::WriteSample(dir, fonts) && ok;
  ok = gen::WriteDesktopIcons(dir) && ok;
  return ok ? 0 : 1;
}
