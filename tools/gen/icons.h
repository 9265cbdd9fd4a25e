// The desktop icons of the program and of its diagram files: the SVG
// pictures kept in resources/icons, copied and rendered from them as PNG at
// 48, 64, 128 and 256 pixels, for the user's icon theme.
#pragma once

#include <string>

namespace gen {

// Writes DIR/icons/orvanta.svg, orvanta-diagram.svg and
// orvanta[-diagram]-SIZE.png. False when a file cannot be read or written.
bool WriteDesktopIcons(const std::string& dir);

}  // namespace gen
