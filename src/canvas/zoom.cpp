#include "canvas/zoom.h"

#include <algorithm>

#include "editor/commandids.h"
#include "editor/editor.h"
#include "editor/menustate.h"
#include "editor/pagebitmap.h"
#include "platform/dc.h"
#include "render/redraw.h"

namespace orv {

void SetViewMode(Editor& ed, int mode) {
  ed.view.nScrollX = 0;
  ed.view.nScrollY = 0;
  ed.view.nViewMode = static_cast<i16>(mode);
  ed.view.nZoom = mode == 1 ? 50 : 100;
  ed.Host().LayoutCanvas();
  ed.Host().ScrollBarsChanged();
  RedrawWholePage(ed);
  ed.Host().InvalidateRulers();
}

void SetZoom(Editor& ed, int percent, const Point* about) {
  percent = std::clamp(percent, kMinZoom, kMaxZoom);
  const int before = ViewZoom(ed.view);
  if (percent == before) return;
  const int pageBefore = PageZoom(ed);
  // The page point under `about` at the old zoom.
  const Point at = about ? *about : Point{ed.view.cxClient / 2, ed.view.cyClient / 2};
  const Point page = NewCanvasContext(ed)->DPtoLP(at);
  ed.view.nViewMode = percent == 50 ? 1 : 0;
  ed.view.nZoom = static_cast<i16>(percent);
  ed.Host().LayoutCanvas();
  // The scroll position that puts it there again at the new zoom.
  ed.view.nScrollX = 0;
  ed.view.nScrollY = 0;
  const Point unscrolled = NewCanvasContext(ed)->LPtoDP(page);
  ed.view.nScrollX = ClampI16(unscrolled.x - at.x);
  ed.view.nScrollY = ClampI16(unscrolled.y - at.y);
  // The canvas's size may follow the scroll position.
  ed.Host().LayoutCanvas();
  SetScrollRanges(ed);
  ed.Host().ScrollBarsChanged();
  if (PageZoom(ed) != pageBefore)
    RedrawWholePage(ed);
  else
    ed.Host().InvalidateCanvas(nullptr, false);
  ed.Host().InvalidateRulers();
}

void ZoomIn(Editor& ed, const Point* about) {
  const int zoom = ViewZoom(ed.view);
  for (int step : kZoomSteps)
    if (step > zoom) return SetZoom(ed, step, about);
}

void ZoomOut(Editor& ed, const Point* about) {
  const int zoom = ViewZoom(ed.view);
  for (auto it = std::rbegin(kZoomSteps); it != std::rend(kZoomSteps); ++it)
    if (*it < zoom) return SetZoom(ed, *it, about);
}

void FitPage(Editor& ed) {
  // The room the canvas may take in the window (without one, what it has).
  int roomW = ed.view.cxClient, roomH = ed.view.cyClient;
  ed.Host().CanvasRoom(&roomW, &roomH);
  if (roomW <= 0 || roomH <= 0 || ed.view.ptPageSizeX <= 0 || ed.view.ptPageSizeY <= 0) return;
  // The largest zoom whose page (pixels at 96 x zoom / 100 per inch) fits.
  int fit = kMinZoom;
  for (int z = kMaxZoom; z >= kMinZoom; --z) {
    const int perInch = 96 * z / 100;
    if (ed.view.ptPageSizeX * perInch / 96 <= roomW && ed.view.ptPageSizeY * perInch / 96 <= roomH) {
      fit = z;
      break;
    }
  }
  // The page's corner at the canvas's corner.
  SetZoom(ed, fit);
  if (ed.view.nScrollX == 0 && ed.view.nScrollY == 0) return;
  ed.view.nScrollX = 0;
  ed.view.nScrollY = 0;
  ed.Host().LayoutCanvas();
  ed.Host().ScrollBarsChanged();
  ed.Host().CanvasScrolled();
  ed.Host().InvalidateRulers();
}

}  // namespace orv
