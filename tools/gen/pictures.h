// The pictures of the default program directory, drawn with QPainter.
#pragma once

#include <QByteArray>
#include <QImage>
#include <string>
#include <vector>

namespace gen {

struct Picture {
  std::string file;  // 8.3 file name
  QImage image;
  int bits;          // 1 or 4 bits per pixel when written
  // The same drawing as an SVG document on the picture's pixel grid, its
  // twin for drawing finer than the screen (NAME.svg beside NAME.bmp);
  // empty for pictures made pixel by pixel.
  QByteArray svg = {};
};

// Flowchart symbols of the object library, plus text.bmp and connect.bmp,
// each with its SVG twin; so are the connector and toolbar pictures.
std::vector<Picture> LibraryPictures();
// Connector pictures, drawn as they look above an object's top side: the
// top row faces the line, the bottom row touches the object.
std::vector<Picture> ConnectorPictures();
// The toolbar's 24 button bitmaps (35 x 25), named as the string table
// names them (lower case): newoff.bmp, newon.bmp, ...
std::vector<Picture> ToolbarPictures();
// The logo, the program icon, the "hand" cursor and its mask.
std::vector<Picture> ShellPictures();

}  // namespace gen
