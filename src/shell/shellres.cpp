#include "shell/shellres.h"

#include <QBitmap>
#include <QPixmap>
#include <cctype>
#include <string>

#include "shell/editor.h"

namespace orv {

QImage LoadResourceBitmap(const Editor& ed, std::string_view name) {
  std::string file;
  for (char c : name) file.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  QImage image;
  if (!ed.doc.szProgramDir.empty())
    image.load(QString::fromStdString(ed.doc.szProgramDir + "res/" + file + ".bmp"), "BMP");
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
