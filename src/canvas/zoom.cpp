#include "canvas/zoom.h"

#include <algorithm>

#include "editor/commandids.h"
#include "editor/editor.h"
#include "editor/menustate.h"
#include "editor/pagebitmap.h"
#include "platform/dc.h"
#include "render/redraw.h"

namespace orv {

void SetViewMode(CanvasContext& cx, int mode) {
  cx.view.nScrollX = 0;
  cx.view.nScrollY = 0;
  cx.view.nViewMode = static_cast<i16>(mode);
  cx.view.nZoom = mode == 1 ? 50 : 100;
  cx.Window().LayoutCanvas();
  cx.Port().ScrollBarsChanged();
  RedrawWholePage(cx);
  cx.Window().InvalidateRulers();
}

void SetZoom(CanvasContext& cx, int percent, const Point* about) {
  percent = std::clamp(percent, kMinZoom, kMaxZoom);
  const int before = ViewZoom(cx.view);
  if (percent == before) return;
  const int pageBefore = PageZoom(cx.view);
  // The page point under `about` at the old zoom.
  const Point at = about ? *about : Point{cx.view.cxClient / 2, cx.view.cyClient / 2};
  const Point page = NewCanvasContext(cx)->DPtoLP(at);
  cx.view.nViewMode = percent == 50 ? 1 : 0;
  cx.view.nZoom = static_cast<i16>(percent);
  cx.Window().LayoutCanvas();
  // The scroll position that puts it there again at the new zoom.
  cx.view.nScrollX = 0;
  cx.view.nScrollY = 0;
  const Point unscrolled = NewCanvasContext(cx)->LPtoDP(page);
  cx.view.nScrollX = ClampI16(unscrolled.x - at.x);
  cx.view.nScrollY = ClampI16(unscrolled.y - at.y);
  // The canvas's size may follow the scroll position.
  cx.Window().LayoutCanvas();
  SetScrollRanges(cx);
  cx.Port().ScrollBarsChanged();
  if (PageZoom(cx.view) != pageBefore)
    RedrawWholePage(cx);
  else
    cx.Port().InvalidateCanvas(nullptr, false);
  cx.Window().InvalidateRulers();
}

void ZoomIn(CanvasContext& cx, const Point* about) {
  const int zoom = ViewZoom(cx.view);
  for (int step : kZoomSteps)
    if (step > zoom) return SetZoom(cx, step, about);
}

void ZoomOut(CanvasContext& cx, const Point* about) {
  const int zoom = ViewZoom(cx.view);
  for (auto it = std::rbegin(kZoomSteps); it != std::rend(kZoomSteps); ++it)
    if (*it < zoom) return SetZoom(cx, *it, about);
}

void FitPage(CanvasContext& cx) {
  // The room the canvas may take in the window (without one, what it has).
  int roomW = cx.view.cxClient, roomH = cx.view.cyClient;
  cx.Port().CanvasRoom(&roomW, &roomH);
  if (roomW <= 0 || roomH <= 0 || cx.view.ptPageSizeX <= 0 || cx.view.ptPageSizeY <= 0) return;
  // The largest zoom whose page (pixels at 96 x zoom / 100 per inch) fits.
  int fit = kMinZoom;
  for (int z = kMaxZoom; z >= kMinZoom; --z) {
    const int perInch = 96 * z / 100;
    if (cx.view.ptPageSizeX * perInch / 96 <= roomW && cx.view.ptPageSizeY * perInch / 96 <= roomH) {
      fit = z;
      break;
    }
  }
  // The page's corner at the canvas's corner.
  SetZoom(cx, fit);
  if (cx.view.nScrollX == 0 && cx.view.nScrollY == 0) return;
  cx.view.nScrollX = 0;
  cx.view.nScrollY = 0;
  cx.Window().LayoutCanvas();
  cx.Port().ScrollBarsChanged();
  cx.Port().CanvasScrolled();
  cx.Window().InvalidateRulers();
}

}  // namespace orv
