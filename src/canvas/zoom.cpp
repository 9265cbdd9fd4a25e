/*
 * Switches the zoom; the new mode and scroll position are set first because the layout and redraw
 * that follow depend on them.
 */
#include "canvas/zoom.h"

#include "editor/commandids.h"
#include "editor/editor.h"
#include "editor/menustate.h"
#include "render/redraw.h"

namespace orv {

void SetViewMode(Editor& ed, int mode) {
  ed.view.nScrollX = 0;
  ed.view.nScrollY = 0;
  ed.view.nViewMode = static_cast<i16>(mode);
  ed.Host().LayoutCanvas();
  ed.Host().ScrollBarsChanged();
  RedrawWholePage(ed);
  // Mode 0 grays the 100 % item and enables the 50 % one.
  EnableMenuItem(ed, kCmdZoom100, mode != 0);
  EnableMenuItem(ed, kCmdZoom50, mode == 0);
  ed.Host().InvalidateRulers();
}

}  // namespace orv
