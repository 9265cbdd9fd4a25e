// The desktop icons of the program and of its diagram files: drawn as SVG
// and rendered from it as PNG at 48, 64, 128 and 256 pixels, for the
// user's icon theme.
#pragma once

#include <string>

namespace gen {

// The SVG texts.
std::string ProgramIconSvg();
std::string DiagramIconSvg();

// Writes DIR/icons/orvanta.svg, orvanta-diagram.svg and
// orvanta[-diagram]-SIZE.png. False when a file cannot be written.
bool WriteDesktopIcons(const std::string& dir);

}  // namespace gen
