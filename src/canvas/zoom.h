// The zoom of the canvas: 100 % or 50 %.
#pragma once

namespace orv {

struct Editor;

// Zoom change to 0 (100 %) or 1 (50 %): scroll positions 0, layout, whole
// redraw, the chosen View Mode item grayed and the other enabled.
void SetViewMode(Editor& ed, int mode);

}  // namespace orv
