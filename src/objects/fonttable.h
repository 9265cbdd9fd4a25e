// Builds the font table from the system's fonts, our stand-in for the
// printer's font enumeration.
#pragma once

#include "diagram/fonttable.h"

namespace orv {

// Fills `table` from the installed font families (at most 30 faces, at most
// 12 sizes each). Needs a QGuiApplication.
void BuildFontTable(FontTable& table);

}  // namespace orv
