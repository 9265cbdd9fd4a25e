#include "canvas/redraw.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

#include "connections/connection.h"
#include "diagram/rects.h"
#include "editor/editor.h"
#include "editor/pagebitmap.h"
#include "objects/bitmapfile.h"
#include "objects/render.h"
#include "platform/dc.h"
#include "platform/pagesurface.h"
#include "shapes/shapedraw.h"

namespace orv {

void RedrawDiagram(Editor& ed, Dc& dc, int whole) {
  ed.Host().WaitCursor(true);
  // Each picture file is read (or found unchanged) once per redraw.
  PictureDrawing pictures(ed);
  // Only for converting rectangles to canvas units for the overlap test.
  std::unique_ptr<Dc> canvas = NewCanvasContext(ed);

  LogBrush previousBrush = dc.SelectBrush(GetStockBrush(WHITE_BRUSH));
  // The update area in twips, widened by two canvas pixels: a record that
  // misses it cannot meet the area in canvas pixels either, so the exact
  // test below is made only for records near it.
  Rect16 near{};
  if (whole == 1) {
    int k = ed.view.nViewMode == 1 ? 2 : 1;
    dc.PatBlt(0, 0, ed.PageDef.width * k * 1440, ed.PageDef.height * k * -1440, PATCOPY);
  } else {
    Rect16& u = ed.sel.rcUpdate;
    u = InflateRect16(u, 72, 72);
    dc.PatBlt(u.left, u.top, u.right - u.left, u.bottom - u.top, PATCOPY);
    const int slack = 2 * 1440 / 96 * (ed.view.nViewMode + 1);
    near = NormalizeRect(InflateRect16(u, slack, slack), true);
    u = NormalizeRect(canvas->LPtoDP(u), false);
  }
  dc.SelectBrush(previousBrush);
  auto visible = [&](const Rect16& r) {
    if (whole == 1) return true;
    const Rect16 t = NormalizeRect(r, true);
    if (t.right < near.left || t.left > near.right || t.top < near.bottom || t.bottom > near.top) return false;
    return RectsIntersect(NormalizeRect(canvas->LPtoDP(r), false), ed.sel.rcUpdate);
  };

  for (Handle h : ed.store.Handles(ChainKind::Shapes)) {
    const ShapeRecord* s = std::as_const(ed.store).Shape(h);
    if (s && visible(s->rect)) DrawShape(dc, *s);
  }

  for (Handle h : ed.store.Handles(ChainKind::Objects)) {
    // Records are reached for writing only when they are drawn (what the
    // undo journal keeps).
    const ObjectRecord* seen = std::as_const(ed.store).Object(h);
    if (!seen || !visible(seen->extentRect)) continue;
    ObjectRecord* o = ed.store.Object(h);
    ed.sel.nCurrentTool = o->kind;
    static_assert(sizeof ed.sel.szCurrentBitmap == sizeof o->pictureFile);
    std::memcpy(ed.sel.szCurrentBitmap, o->pictureFile, sizeof o->pictureFile);
    DrawObjectPicture(ed, dc, *o);
    Rect16 out = o->pictureRect;
    DrawObjectText(ed, dc, *o, out, 1);
  }

  Handle lastConnection = 0;
  for (Handle h : ed.store.Handles(ChainKind::Connections)) {
    const ConnectionRecord* c = std::as_const(ed.store).Connection(h);
    if (!c || !visible(c->drawnBox)) continue;
    const ObjectRecord* from = std::as_const(ed.store).Object(c->fromObject);
    const ObjectRecord* to = std::as_const(ed.store).Object(c->toObject);
    if (!from || !to) continue;  // a connection without both ends is not drawn
    DrawConnection(ed, dc, h, *from, *to);
    lastConnection = h;
    ConnectionRecord* drawn = ed.store.Connection(h);
    if (!drawn) continue;
    Rect16 out{};
    DrawConnectionText(ed, dc, *drawn, out);
  }
  canvas.reset();

  Rect16 pageText{};
  if (DrawPageText(ed, dc, pageText)) ed.PageDef.textRect = pageText;

  // What the canvas code sees after a redraw: the ends of the last
  // connection drawn in routing order, and, on the page, no connection
  // selected and no end picked; the tool back to select.
  if (const ConnectionRecord* c = std::as_const(ed.store).Connection(lastConnection)) {
    ed.input.FromObject = *ed.store.Object(c->fromObject);
    ed.input.ToObject = *ed.store.Object(c->toObject);
    OrderConnectionEnds(ed.input.FromObject, ed.input.ToObject);
    if (ed.page && &dc == &ed.page->dc()) {
      ed.input.bFromPicked = 0;
      ed.input.bToPicked = 0;
      ed.sel.hSelConnection = 0;
    }
  }
  ed.Host().InvalidateCanvas(nullptr, false);
  ed.Host().UpdateCanvas();
  ed.sel.nCurrentTool = 0;
  ed.Host().WaitCursor(false);
}

void RedrawPage(Editor& ed, bool whole) {
  if (ed.page) RedrawDiagram(ed, ed.page->dc(), whole ? 1 : 0);
}

void RedrawWholePage(Editor& ed) { RedrawPage(ed, true); }

}  // namespace orv
