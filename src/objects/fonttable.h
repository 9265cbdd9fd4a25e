// Builds the font table from the system's fonts, our stand-in for the
// printer's font enumeration.
#pragma once

#include "diagram/fonttable.h"

namespace orv {

// Fills `table` from the installed font families (at most 30 faces, at most
// 12 sizes each). Needs a QGuiApplication. With `maxFaces` below 30 only
// the first faces are recorded, each exactly as in the whole table: a tool
// that needs only the start values (the first face) saves opening every
// font.
void BuildFontTable(FontTable& table, int maxFaces = FontTable::kMaxFaces);

}  // namespace orv
