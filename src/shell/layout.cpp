/*
 * Turns a snapshot of the editor's view and the client area's size into rectangles by arithmetic
 * alone, touching no window, so the caller must run it again whenever page, zoom, scroll position
 * or rulers change.
 */
#include "shell/layout.h"

#include <algorithm>

#include "editor/editor.h"
#include "editor/pagebitmap.h"
#include "shell/menus.h"

namespace orv {

LayoutResult ComputeLayout(const LayoutInput& in) {
  LayoutResult out;
  int top = kToolbarHeight, left = 0, reserve = 0;
  if (in.rulers) {
    top = kToolbarHeight + kRulerThickness;
    left = kRulerThickness;
    reserve = kRulerThickness;
  }
  if (in.startupFinished) reserve += kStatusBarHeight;

  const int availW = in.clientW - left - reserve;
  const int availH = in.clientH - kToolbarHeight - reserve;
  // The page at the zoom, as the canvas maps it (96 x zoom / 100 pixels
  // per inch of the 96 at 100 %).
  const int perInch = in.zoom > 0 ? 96 * in.zoom / 100 : 96 / (in.viewMode + 1);
  // Whole-number steps: at 75 % perInch is 72, so a width of 816 becomes 816 * 72 / 96 = 612.
  const int pageW = in.pageW * perInch / 96;
  const int pageH = in.pageH * perInch / 96;

  // Zero stands for "no bar", so the sums below need no test of their own.
  const int hb = pageW - in.scrollX > availW ? in.hScrollHeight : 0;
  const int vb = pageH - in.scrollY > availH ? in.vScrollWidth : 0;

  int w = pageW + vb - in.scrollX;
  // Gives back the reserve taken off the width: left + w is then clientW, the right edge. The
  // height stays capped, which keeps the status bar's strip free.
  if (w >= availW) w = availW + reserve;
  int h = std::min(pageH + hb - in.scrollY, availH);

  out.canvas = Box{left, top, w, h};
  out.hBar = hb != 0;
  out.vBar = vb != 0;
  if (in.rulers) {
    out.hRuler = Box{left, top - kRulerThickness, w, kRulerThickness};
    out.vRuler = Box{0, top, kRulerThickness, h};
  }
  out.statusBar = Box{0, in.clientH - kStatusBarHeight, in.clientW, kStatusBarHeight};
  // Negative in a very small window; LayoutCanvas clamps it to 0.
  out.cxClient = w - vb;
  out.cyClient = h - hb;
  out.roomW = availW;
  out.roomH = availH;
  return out;
}

LayoutInput LayoutInputFor(const Editor& ed, int clientW, int clientH, int hScrollHeight,
                           int vScrollWidth) {
  LayoutInput in;
  in.clientW = clientW;
  in.clientH = clientH;
  in.pageW = ed.view.ptPageSizeX;
  in.pageH = ed.view.ptPageSizeY;
  in.viewMode = ed.view.nViewMode;
  in.zoom = ViewZoom(ed.view);
  in.scrollX = ed.view.nScrollX;
  in.scrollY = ed.view.nScrollY;
  in.rulers = ed.view.bRuler != 0;
  in.startupFinished = ed.view.startupFinished;
  in.hScrollHeight = hScrollHeight;
  in.vScrollWidth = vScrollWidth;
  return in;
}

}  // namespace orv
