/*
 * Maps the diagram's twips to pixels, keeps the page bitmap the canvas is painted from, and
 * scrolls the view over it. CreatePageBitmap sets the page's size in twips and pixels, on which
 * the scroll ranges depend. SetMapping gives a context and the page bitmap their scales and turns
 * the scroll position into the window origin, so PaintCanvas can use the same logical rectangle
 * for both sides of its copy. Scroll positions are in pixels at the current zoom, so they have to
 * be clamped again when the zoom or the window size changes.
 */
#include "editor/pagebitmap.h"

#include <algorithm>
#include <cstdint>

#include "editor/drawcontext.h"
#include "editor/editor.h"
#include "editor/messages.h"
#include "platform/dc.h"
#include "platform/pagesurface.h"

namespace orv {

namespace {

constexpr int kScreenPixelsPerInch = 96;

// The window extent can be set freely only in the anisotropic mode, so that mode has to come
// first. 1440 twips are one inch, so a viewport extent given in pixels per inch completes the
// scale.
void PrepareTwips(Dc& dc) {
  dc.SetMapMode(MM_TWIPS);
  dc.SetMapMode(MM_ANISOTROPIC);
  dc.SetWindowExt(1440, 1440);
}

}  // namespace

// The half view wins over nZoom. A stored 50 without the half view, or a value out of range,
// counts as 100.
int ViewZoom(const ViewState& view) {
  if (view.nViewMode == 1) return 50;
  if (view.nZoom == 50 || view.nZoom < kMinZoom || view.nZoom > kMaxZoom) return 100;
  return view.nZoom;
}

int ZoomedPixelsPerInch(const CanvasContext& cx) { return kScreenPixelsPerInch * ViewZoom(cx.view) / 100; }

// Scales by whole pixels per inch and not by the percentage, to agree with the viewport extent
// SetMapping computes for a 96 pixel context. At 110 % that is 105 pixels per inch, so 816 pixels
// become 892 and not 897. The 64-bit product cannot overflow.
int ZoomedPixels(const CanvasContext& cx, int pixels) {
  return static_cast<int>(std::int64_t(pixels) * ZoomedPixelsPerInch(cx) / kScreenPixelsPerInch);
}

int PageAtZoom(const CanvasContext& cx, int bar) {
  return ZoomedPixels(cx, bar == SB_HORZ ? cx.view.ptPageSizeX : cx.view.ptPageSizeY);
}

void SetMapping(CanvasContext& cx, Dc& dc) {
  Dc* page = cx.page ? &cx.page->dc() : nullptr;
  // The page context takes the canvas's scale, never a printer's.
  if (page == &dc || dc.IsPrinterTarget()) page = nullptr;
  PrepareTwips(dc);
  if (page) PrepareTwips(*page);
  bool printing = cx.view.bPrinting != 0;
  const int zoom = printing ? 100 : ViewZoom(cx.view);
  // Towards zero: -97 at 50 % gives -48.
  int x = dc.GetDeviceCaps(LOGPIXELSX) * zoom / 100;
  // Negative because logical y grows upwards while device y grows downwards.
  int y = -dc.GetDeviceCaps(LOGPIXELSY) * zoom / 100;
  dc.SetViewportExt(x, y);
  dc.SetWindowOrg(0, 0);
  if (!printing) {
    // The origin was set to zero just above so that this conversion is a plain scaling; an old
    // origin would be added to the result. At 100 %, a scroll of 96 pixels each way gives the
    // origin (1440, -1440). Printing skips this and starts at the page's corner.
    Point origin = dc.DPtoLP(Point{cx.view.nScrollX, cx.view.nScrollY});
    dc.SetWindowOrg(origin.x, origin.y);
  }
  // The page bitmap holds the page at 100 %, or at 50 % in the half view.
  if (page) {
    const int pageZoom = PageZoom(cx.view);
    page->SetViewportExt(page->GetDeviceCaps(LOGPIXELSX) * pageZoom / 100,
                         -page->GetDeviceCaps(LOGPIXELSY) * pageZoom / 100);
  }
}

std::unique_ptr<Dc> NewCanvasContext(CanvasContext& cx) {
  auto dc = std::make_unique<Dc>(kScreenPixelsPerInch, kScreenPixelsPerInch);
  SetMapping(cx, *dc);
  return dc;
}

std::uint64_t PageWriteStamp(const CanvasContext& cx) { return cx.page ? cx.page->dc().LastWrite() : 0; }

bool CreatePageBitmap(CanvasContext& cx) {
  // The old page goes first, so after a failure there is no page and PaintCanvas returns at once.
  // The record of drawn connections described the old bitmap and goes with it.
  cx.page.reset();
  cx.connDraw.onPage.Clear();
  Dc window(kScreenPixelsPerInch, kScreenPixelsPerInch);
  PrepareTwips(window);
  window.SetViewportExt(kScreenPixelsPerInch, -kScreenPixelsPerInch);
  int extentX = cx.doc.PageDef.width * 1440;
  int extentY = cx.doc.PageDef.height * -1440;
  // The extents must fit 16 bits: a width of 8 gives 11520 twips and 768 pixels, while 23 would
  // give 33120 and is held at 32767.
  cx.view.ptPageExtentX = ClampI16(extentX);
  cx.view.ptPageExtentY = ClampI16(extentY);
  Point size = window.LPtoDP(Point{cx.view.ptPageExtentX, cx.view.ptPageExtentY});
  cx.view.ptPageSizeX = static_cast<i16>(size.x);
  cx.view.ptPageSizeY = static_cast<i16>(size.y);
  auto surface = std::make_shared<PageSurface>(size.x, size.y, kScreenPixelsPerInch,
                                               kScreenPixelsPerInch);
  if (!surface->ok()) {
    ShowMessage(cx, 5010);
    return false;
  }
  cx.page = surface;
  // Called for its effect on the new page context, which gets its scale here; the fill below is in
  // twips and needs it.
  SetMapping(cx, window);
  Dc& dc = cx.page->dc();
  LogBrush old = dc.SelectBrush(GetStockBrush(WHITE_BRUSH));
  dc.PatBlt(0, 0, cx.view.ptPageExtentX, cx.view.ptPageExtentY, PATCOPY);
  dc.SelectBrush(old);
  return true;
}

void PaintCanvas(CanvasContext& cx, Dc& screen, const Rect16& invalid) {
  if (!cx.page) return;
  Rect16 r = invalid;
  if (r.right > cx.view.ptPageSizeX || r.bottom > cx.view.ptPageSizeY) {
    screen.SaveDC();
    // The rectangle is in device pixels, so the fill needs the plain pixel mode. SaveDC and
    // RestoreDC keep these settings from outlasting it.
    screen.SetMapMode(MM_TEXT);
    screen.SetWindowOrg(0, 0);
    screen.SetViewportOrg(0, 0);
    screen.SelectBrush(GetStockBrush(WHITE_BRUSH));
    screen.PatBlt(r.left, r.top, r.right - r.left, r.bottom - r.top, PATCOPY);
    screen.RestoreDC(-1);
  }
  // Two more pixels on each side leave room for rounding in the conversion to logical units.
  r = Rect16{static_cast<i16>(r.left - 2), static_cast<i16>(r.top - 2),
             static_cast<i16>(r.right + 2), static_cast<i16>(r.bottom + 2)};
  SetMapping(cx, screen);
  Rect16 l = screen.DPtoLP(r);
  screen.BitBlt(l.left, l.top, l.right - l.left, l.bottom - l.top, cx.page->dc(), l.left, l.top,
                SRCCOPY);
}

int ScrollRangeMax(const CanvasContext& cx, int bar) {
  int page = PageAtZoom(cx, bar);
  int client = bar == SB_HORZ ? cx.view.cxClient : cx.view.cyClient;
  // A page of 768 pixels in a window of 500 scrolls up to 268; a page that fits gives 0.
  return client < page ? page - client : 0;
}

// Brings an old position back into range: 300 becomes 268 when that is the new maximum.
void SetScrollRanges(CanvasContext& cx) {
  cx.view.nScrollX =
      static_cast<i16>(std::clamp<int>(cx.view.nScrollX, 0, ScrollRangeMax(cx, SB_HORZ)));
  cx.view.nScrollY =
      static_cast<i16>(std::clamp<int>(cx.view.nScrollY, 0, ScrollRangeMax(cx, SB_VERT)));
}

bool Scroll(CanvasContext& cx, int bar, int request, int thumb) {
  bool horz = bar == SB_HORZ;
  // At least one pixel, so that a small zoom cannot round the step to nothing. At 50 %, a tenth of
  // 9 pixels gives a step of 4.
  int line = std::max(1, ZoomedPixels(cx, horz ? cx.view.nPixPerTenthX : cx.view.nPixPerTenthY));
  int page = std::max(1, ZoomedPixels(cx, horz ? cx.view.nPixPerInchX : cx.view.nPixPerInchY));
  int max = ScrollRangeMax(cx, bar);
  int current = horz ? cx.view.nScrollX : cx.view.nScrollY;
  int pos;
  switch (request) {
    case SB_LINEUP: pos = current - line; break;
    case SB_LINEDOWN: pos = current + line; break;
    case SB_PAGEUP: pos = current - page; break;
    case SB_PAGEDOWN: pos = current + page; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: pos = thumb; break;
    case SB_TOP: pos = 0; break;
    case SB_BOTTOM: pos = max; break;
    // An unknown request leaves the position alone and sends no notice.
    default: return false;
  }
  pos = std::clamp(pos, 0, max);
  (horz ? cx.view.nScrollX : cx.view.nScrollY) = static_cast<i16>(pos);
  cx.Port().CanvasScrolled();
  if (cx.view.bRuler) cx.Window().InvalidateRulers();
  return true;
}

bool ScrollByKey(CanvasContext& cx, int virtualKey, bool ctrl) {
  int bar, request;
  switch (virtualKey) {
    case VK_PRIOR: bar = ctrl ? SB_HORZ : SB_VERT; request = SB_PAGEUP; break;
    case VK_NEXT: bar = ctrl ? SB_HORZ : SB_VERT; request = SB_PAGEDOWN; break;
    case VK_END: bar = ctrl ? SB_HORZ : SB_VERT; request = SB_BOTTOM; break;
    case VK_HOME: bar = ctrl ? SB_HORZ : SB_VERT; request = SB_TOP; break;
    case VK_LEFT: bar = SB_HORZ; request = SB_LINEUP; break;
    case VK_UP: bar = SB_VERT; request = SB_LINEUP; break;
    case VK_RIGHT: bar = SB_HORZ; request = SB_LINEDOWN; break;
    case VK_DOWN: bar = SB_VERT; request = SB_LINEDOWN; break;
    default: return false;
  }
  // A page that fits in this direction leaves the key unused, and the caller learns so from the
  // result.
  if (ScrollRangeMax(cx, bar) == 0) return false;
  return Scroll(cx, bar, request);
}

}  // namespace orv
