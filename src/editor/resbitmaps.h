// The main window's own pictures (toolbar buttons, logo, icon, cursor),
// kept in the "res" folder of the program directory.
#pragma once

#include <QCursor>
#include <QIcon>
#include <QImage>
#include <string_view>

namespace orv {

struct Resources;

// The bitmap resource `name` (e.g. "NEWOFF", "logo"); a null image when it
// is missing.
QImage LoadResourceBitmap(const Resources& res, std::string_view name);

// The same for a screen of `ratio` pixels per pixel: at a ratio other than
// 1 the picture's SVG twin (NAME.svg beside NAME.bmp) drawn at the
// bitmap's size times the ratio, its device pixel ratio set, when it has a
// readable one; the bitmap otherwise.
QImage LoadResourcePicture(const Resources& res, std::string_view name, double ratio);

// The program icon "ORVAN".
QIcon ProgramIcon(const Resources& res);

// The "hand" cursor; the standard pointing hand when its bitmaps are
// missing.
QCursor HandCursor(const Resources& res);

}  // namespace orv
