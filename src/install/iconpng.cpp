// orvan_iconpng IN OUT: writes the program icon (a bitmap of the program
// directory) as the PNG that desktop icon themes take. Runs at build time
// for the distribution directory.
#include <QCoreApplication>
#include <QImage>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: orvan_iconpng IN OUT.png\n");
    return 2;
  }
  QCoreApplication app(argc, argv);
  QImage image(QString::fromLocal8Bit(argv[1]));
  if (image.isNull()) {
    std::fprintf(stderr, "orvan_iconpng: cannot read %s\n", argv[1]);
    return 1;
  }
  if (!image.convertToFormat(QImage::Format_ARGB32).save(QString::fromLocal8Bit(argv[2]), "PNG")) {
    std::fprintf(stderr, "orvan_iconpng: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
