/*
 * Sets up the coordinates and view settings of a drawing. ContextOfView derives the purpose from
 * the device context and copies the view's zoom and scrolling, but maps nothing. MapPage does the
 * mapping; the unit conversions run it on contexts of their own, leaving `dc` untouched.
 */
#include "editor/drawcontext.h"

#include "editor/editor.h"
#include "editor/pagebitmap.h"
#include "platform/pagesurface.h"

namespace orv {

Point DrawContext::PixelsToTwips(int x, int y) const {
  // As the page bitmap's context converts them at its origin.
  Dc screen(kScreenDpi, kScreenDpi);
  MapPage(screen, kScreenDpi, HalfView() ? 50 : 100);
  // y comes back negated, as twips grow upwards: at 100 % (2, 3) gives (30, -45).
  return screen.DPtoLP(Point{x, y});
}

std::unique_ptr<Dc> DrawContext::CanvasUnits() const {
  auto canvas = std::make_unique<Dc>(kScreenDpi, kScreenDpi);
  MapPage(*canvas, kScreenDpi, canvasZoom);
  const Point origin = canvas->DPtoLP(canvasScroll);
  canvas->SetWindowOrg(origin.x, origin.y);
  return canvas;
}

void MapPage(Dc& dc, int dpi, int zoom, Point origin) {
  dc.SetMapMode(MM_TWIPS);
  dc.SetMapMode(MM_ANISOTROPIC);
  dc.SetWindowExt(1440, 1440);
  // Towards zero, as halving always did (97 gives 48).
  dc.SetViewportExt(dpi * zoom / 100, -(dpi * zoom / 100));
  dc.SetViewportOrg(0, 0);
  dc.SetWindowOrg(0, 0);
  // Both origins must be zero here, or old ones would shift the result. At 96 dpi and 50 % a pixel
  // is 30 twips: (10, 20) gives (300, -600).
  const Point at = dc.DPtoLP(origin);
  dc.SetWindowOrg(at.x, at.y);
}

int PageZoom(const ViewState& view) { return ViewZoom(view) == 50 ? 50 : 100; }

DrawContext::DrawContext(const CanvasContext& cx, Dc& d, DrawPurpose p)
    : DrawContext(cx.doc, cx.res, cx.drawing, d, p) {}

DrawContext ContextOfView(const CanvasContext& cx, Dc& dc) {
  const bool page = cx.page && &dc == &cx.page->dc();
  const DrawPurpose purpose = dc.IsPrinterTarget() ? DrawPurpose::Print
                              : page               ? DrawPurpose::Page
                                                   : DrawPurpose::Screen;
  DrawContext ctx(cx, dc, purpose);
  ctx.dpi = dc.GetDeviceCaps(LOGPIXELSX);
  // A print keeps the defaults: 100 %, no scrolling, no connection preview.
  if (purpose == DrawPurpose::Print) return ctx;
  ctx.zoom = purpose == DrawPurpose::Page ? PageZoom(cx.view) : ViewZoom(cx.view);
  ctx.canvasZoom = ViewZoom(cx.view);
  ctx.canvasScroll = Point{cx.view.nScrollX, cx.view.nScrollY};
  ctx.connectionPreview = cx.connDraw.bConnectionPreview != 0;
  return ctx;
}

}  // namespace orv
