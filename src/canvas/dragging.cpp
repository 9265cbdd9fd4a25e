/*
 * Draws the feedback of a drag on the canvas window and writes the outcome into the records at
 * release. A step repaints what the step before it covered, from a rectangle kept between steps
 * (rcOutline, rcSelection, the guide rectangles, rcHandle), and then draws at the new place, so
 * those must stay as the last step left them. At release the stored rectangles are worked out from
 * the pointer or from the handle squares, and rcUpdate is set to cover the change. Page rectangles
 * are in twips with top greater than bottom; rcSelection, rcBand and the guides are in window
 * pixels growing downwards.
 */
#include "canvas/dragging.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>
#include <utility>

#include "canvas/canvasdc.h"
#include "canvas/inputstate.h"
#include "canvas/selection.h"
#include "connections/upkeep.h"
#include "diagram/rects.h"
#include "editor/editor.h"
#include "editor/pagebitmap.h"
#include "render/redraw.h"

namespace orv {

namespace {

// Each edge is clamped by itself, so at the limit of 16 bits a rectangle gets narrower instead of
// wrapping round: 32000..32760 moved by 20 becomes 32020..32767.
Rect16 Offset(const Rect16& r, int dx, int dy) {
  return Rect16{ClampI16(r.left + dx), ClampI16(r.top + dy), ClampI16(r.right + dx),
                ClampI16(r.bottom + dy)};
}

// `r` moved by the pointer's last step (device units).
Rect16 MovedByPointerStep(CanvasContext& cx, const Rect16& r) {
  const CanvasInputState& in = CanvasInput(cx);
  // Only the last step is added, so this must run once for each pointer move: from xPrevCursor 100
  // to xCursor 104 the rectangle goes 4 pixels right, and a second call would add 4 more.
  return NormalizeRect(Offset(r, in.xCursor - in.xPrevCursor, in.yCursor - in.yPrevCursor), false);
}

// How far the pointer moved since the drag started, in twips.
Point DragDisplacement(CanvasContext& cx) {
  // Measured from the start of the drag in one go, so the rounding of single steps does not add up
  // in the records.
  const CanvasInputState& in = CanvasInput(cx);
  return DisplacementToTwips(cx, in.xCursor - in.xDragStart, in.yCursor - in.yDragStart);
}

}  // namespace

void ObjectDragOutline(CanvasContext& cx, WindowDC& w) {
  CanvasInputState& in = CanvasInput(cx);
  if (cx.sel.bObjectPicked == 0) return;
  const ObjectRecord* o = std::as_const(cx.doc.store).Object(cx.sel.hSelObject);
  if (!o) return;
  if (in.bOutlineShown)
    w.RepaintTwips(in.rcOutline, 1);
  else
    in.bOutlineShown = 1;
  const Rect16& p = o->pictureRect;
  const int a = (p.right - p.left) / 2, b = (p.top - p.bottom) / 2;
  const Point c = w.dc().DPtoLP(Point{in.xCursor, in.yCursor});
  // The outline is centred on the pointer. With c at (3000, 2000), a = 500 and b = 300 it runs
  // from 2500 to 3500 across and from 2300 down to 1700.
  in.rcOutline = Rect16{ClampI16(c.x - a), ClampI16(c.y + b), ClampI16(c.x + a), ClampI16(c.y - b)};

  if (cx.doc.DefaultDef.bShowConnection)
    PreviewConnections(cx, w.dc(), Point{in.xCursor, in.yCursor}, [&w](const Rect16& device) { w.Repaint(device); });

  Dc& dc = w.dc();
  dc.SetBkMode(TRANSPARENT);
  const int rop = dc.SetROP2(R2_NOT);
  // The guides change the drawing mode only between SaveDC and RestoreDC, so R2_NOT still holds
  // for the rectangle below.
  if (cx.view.bRuler) DrawRulerGuides(cx, w);
  // Under R2_NOT the frame and the inside are inverted, whatever colours
  // lie there.
  dc.Rectangle(in.rcOutline.left, in.rcOutline.top, in.rcOutline.right, in.rcOutline.bottom);
  dc.SetROP2(rop);
}

void DrawRulerGuides(CanvasContext& cx, WindowDC& w) {
  if (!cx.view.bRulerGuide) return;
  CanvasInputState& in = CanvasInput(cx);
  if (!IsRectEmpty(in.rcVGuide)) w.Repaint(in.rcVGuide);
  if (!IsRectEmpty(in.rcHGuide)) w.Repaint(in.rcHGuide);
  const int pageW = PageAtZoom(cx, SB_HORZ), pageH = PageAtZoom(cx, SB_VERT);
  // The guides end at the page's edge. On a page 800 pixels wide with the pointer at 900, x is
  // 800: the horizontal guide stops there and no vertical one is drawn.
  const int x = std::min<int>(in.xCursor, pageW), y = std::min<int>(in.yCursor, pageH);
  // A plain window context: device pixels, copying pen.
  Dc& dc = w.dc();
  // The caller goes on drawing in twips with this same context, so the mapping, the pen and the
  // mode set here must all be undone at the end.
  dc.SaveDC();
  dc.SetMapMode(MM_TEXT);
  dc.SetWindowOrg(0, 0);
  dc.SetViewportOrg(0, 0);
  dc.SetROP2(R2_COPYPEN);
  dc.SelectPen(CreatePen(PS_DOT, 1, Rgb(255, 0, 0)));
  if (in.xCursor < pageW) {
    dc.MoveTo(x, 0);
    dc.LineTo(x, y);
    in.rcVGuide = Rect16{ClampI16(x - 1), 0, ClampI16(x + 1), ClampI16(y + 1)};
  } else {
    // An empty rectangle tells the next step that there is no old guide to repaint.
    in.rcVGuide = Rect16{};
  }
  if (in.yCursor < pageH) {
    dc.MoveTo(0, y);
    dc.LineTo(x, y);
    in.rcHGuide = Rect16{0, ClampI16(y - 1), ClampI16(x + 1), ClampI16(y + 1)};
  } else {
    in.rcHGuide = Rect16{};
  }
  dc.RestoreDC(-1);
}

void ShapeDragOutline(CanvasContext& cx, WindowDC& w) {
  Rect16& sel = cx.sel.rcSelection;
  // The old frame must be repainted before the next line overwrites rcSelection, the only record
  // of where it was drawn.
  w.Repaint(InflateDevice(sel, 5));
  sel = MovedByPointerStep(cx, sel);
  w.dc().SetBkMode(TRANSPARENT);
  DrawDottedFrame(w.dc(), sel);
}

void AreaDragOutline(CanvasContext& cx, WindowDC& w) {
  Rect16& sel = cx.sel.rcSelection;
  w.dc().SetBkMode(TRANSPARENT);
  w.Repaint(InflateDevice(sel, 1));
  sel = MovedByPointerStep(cx, sel);
  DrawDottedFrame(w.dc(), sel);
}

void ResizeStep(CanvasContext& cx, WindowDC& w, bool shift) {
  CanvasInputState& in = CanvasInput(cx);
  const int hot = in.nHotHandle;
  if (hot < 0 || hot > 7) return;
  ShowHandleCursor(cx, hot);
  int dx = in.xCursor - in.xResizeLast, dy = in.yCursor - in.yResizeLast;
  in.xResizeLast = in.xCursor;
  in.yResizeLast = in.yCursor;
  if (shift) {
    // Corners keep their diagonal: each step's increment is made square.
    if (hot == 0 || hot == 4) {
      // The larger movement wins: a step of (10, 4) becomes (10, 10) here and (10, -10) for the
      // other diagonal below. The middle handles take no notice of Shift.
      if (std::abs(dx) > std::abs(dy)) dy = dx; else dx = dy;
    } else if (hot == 2 || hot == 6) {
      if (std::abs(dx) > std::abs(dy)) dy = -dx; else dx = -dy;
    }
  }
  // Halves are cut towards zero, so a step of 3 moves a middle square by 1 and a step of 1 leaves
  // it in place. The record does not suffer, as FinishResize reads only corner squares.
  const int hx = dx / 2, hy = dy / 2;

  // Which squares move, and by how much, for each hot handle.
  struct Move {
    int square, x, y;
  };
  std::vector<Move> moves;
  auto add = [&](std::initializer_list<int> squares, int x, int y) {
    for (int s : squares) moves.push_back({s, x, y});
  };
  // Squares run clockwise from 0 at the top left, so 4 is the bottom right and odd numbers are the
  // middles. For handle 0 and a step of (10, 6), square 0 moves by (10, 6), 1 by (5, 6), 2 by (0,
  // 6), 3 by (0, 3), 5 by (5, 0), 6 by (10, 0) and 7 by (10, 3); 4 stays as the fixed corner.
  switch (hot) {
    case 0: add({0}, dx, dy); add({1}, hx, dy); add({2}, 0, dy); add({6}, dx, 0); add({5}, hx, 0); add({7}, dx, hy); add({3}, 0, hy); break;
    case 1: add({0, 1, 2}, 0, dy); add({3, 7}, 0, hy); break;
    case 2: add({2}, dx, dy); add({1}, hx, dy); add({0}, 0, dy); add({4}, dx, 0); add({5}, hx, 0); add({3}, dx, hy); add({7}, 0, hy); break;
    case 3: add({2, 3, 4}, dx, 0); add({1, 5}, hx, 0); break;
    case 4: add({4}, dx, dy); add({5}, hx, dy); add({6}, 0, dy); add({2}, dx, 0); add({1}, hx, 0); add({3}, dx, hy); add({7}, 0, hy); break;
    case 5: add({4, 5, 6}, 0, dy); add({3, 7}, 0, hy); break;
    case 6: add({6}, dx, dy); add({5}, hx, dy); add({4}, 0, dy); add({0}, dx, 0); add({1}, hx, 0); add({7}, dx, hy); add({3}, 0, hy); break;
    case 7: add({6, 7, 0}, dx, 0); add({1, 5}, hx, 0); break;
  }
  Dc& dc = w.dc();
  // At 100 % and 50 % a square moves to the pixels it covers, moved; at
  // the other zooms, whose pixels are no whole number of twips, by the
  // pointer's pixels in twips, so that its centre keeps to the corner.
  const int zoom = ViewZoom(cx.view);
  const bool onPixels = zoom == 100 || zoom == 50;
  for (const Move& m : moves) {
    Rect16& square = in.rcHandle[m.square];
    const Rect16 device = dc.LPtoDP(square);
    w.Repaint(InflateDevice(device, 1));
    if (onPixels) {
      square = dc.DPtoLP(Offset(device, m.x, m.y));
    } else {
      const Point d = DisplacementToTwips(cx, m.x, m.y);
      square = Offset(square, d.x, d.y);
    }
  }
  // Every square is drawn again: the moved ones at their new places, the
  // others where repainting their neighbours may have touched them.
  for (const Rect16& square : in.rcHandle) DrawHandleSquare(dc, square);
}

void FinishObjectMove(CanvasContext& cx) {
  CanvasInputState& in = CanvasInput(cx);
  cx.sel.bObjectPicked = 0;
  const Handle h = cx.sel.hSelObject;
  ObjectRecord* o = cx.doc.store.Object(h);
  if (!o) return;
  const Point c = DeviceToPage(cx, Point{in.xCursor, in.yCursor});
  const Rect16 old = o->pictureRect;
  const int a = (old.right - old.left) / 2, b = (old.top - old.bottom) / 2;
  // The same sum as in ObjectDragOutline, so the object lands where its last outline stood.
  const Rect16 moved{ClampI16(c.x - a), ClampI16(c.y + b), ClampI16(c.x + a), ClampI16(c.y - b)};
  // The area the object and its connections leave and the one the object
  // enters, as parts: long connections make their union most of the page.
  UpdateParts& parts = cx.sel.updateParts;
  parts.Clear();
  cx.sel.rcUpdate = InflateRect16(o->extentRect, 3, 3);
  parts.rects.push_back(InflateRect16(NormalizeRect(cx.sel.rcUpdate, true), 72, 72));
  // Called while the record still has its old place, since these are the areas being left.
  AddObjectConnectionsToUpdate(cx, h, &parts);
  // The extent follows by the picture's displacement and keeps its position relative to it: if the
  // picture's left goes from 1000 to 1300, an extent starting at 900 then starts at 1200.
  const int dx = moved.left - old.left, dy = moved.top - old.top;
  o->pictureRect = moved;
  o->extentRect = Offset(o->extentRect, dx, dy);
  cx.sel.rcUpdate = UnionRect(cx.sel.rcUpdate, o->extentRect);
  parts.rects.push_back(InflateRect16(NormalizeRect(o->extentRect, true), 72, 72));
  // Set last, so that it takes in both the old and the new place.
  parts.whole = cx.sel.rcUpdate;
  cx.sel.nCurrentTool = 0;
}

void FinishShapeMove(CanvasContext& cx) {
  ShapeRecord* s = cx.doc.store.Shape(cx.sel.hSelShape);
  if (s) {
    const Point d = DragDisplacement(cx);
    cx.sel.rcUpdate = s->rect;
    s->rect = Offset(s->rect, d.x, d.y);
    cx.sel.rcUpdate = InflateRect16(UnionRect(cx.sel.rcUpdate, s->rect), 40, 40);
  }
  // The tool and the pick are dropped even when the shape no longer exists.
  cx.sel.nCurrentTool = 0;
  cx.sel.hSelShape = 0;
}

bool MoveAreaItems(CanvasContext& cx, Point d, int shapeMarginAfter) {
  cx.sel.rcUpdate = Rect16{};
  std::unique_ptr<Dc> canvas = NewCanvasContext(cx);
  const Rect16 band = CanvasInput(cx).rcBand;
  auto meets = [&](const Rect16& twips) { return RectsIntersect(canvas->LPtoDP(twips), band); };
  bool moved = false;
  for (Handle h : cx.doc.store.Handles(ChainKind::Objects)) {
    const ObjectRecord* seen = std::as_const(cx.doc.store).Object(h);
    if (!seen || !meets(seen->pictureRect)) continue;
    ObjectRecord* o = cx.doc.store.Object(h);
    cx.sel.rcUpdate = UnionRect(cx.sel.rcUpdate, o->extentRect);
    AddObjectConnectionsToUpdate(cx, h);
    // Fetched again, so that the write does not depend on the pointer from before the call.
    o = cx.doc.store.Object(h);
    o->pictureRect = Offset(o->pictureRect, d.x, d.y);
    o->extentRect = Offset(o->extentRect, d.x, d.y);
    cx.sel.rcUpdate = UnionRect(cx.sel.rcUpdate, o->extentRect);
    moved = true;
  }
  for (Handle h : cx.doc.store.Handles(ChainKind::Shapes)) {
    const ShapeRecord* seen = std::as_const(cx.doc.store).Shape(h);
    if (!seen || !meets(seen->rect)) continue;
    ShapeRecord* s = cx.doc.store.Shape(h);
    cx.sel.rcUpdate = UnionRect(cx.sel.rcUpdate, InflateRect16(s->rect, 20, 20));
    s->rect = Offset(s->rect, d.x, d.y);
    cx.sel.rcUpdate = UnionRect(cx.sel.rcUpdate, InflateRect16(s->rect, shapeMarginAfter, shapeMarginAfter));
    moved = true;
  }
  return moved;
}

void FinishAreaMove(CanvasContext& cx) {
  MoveAreaItems(cx, DragDisplacement(cx), 0);
  cx.sel.nCurrentTool = 0;
}

void FinishResize(CanvasContext& cx, WindowDC& w) {
  Rect16* h = CanvasInput(cx).rcHandle;
  // A corner dragged past its opposite leaves the squares mirrored. If square 0 is at 900 and
  // square 2 at 500, the swap makes 0 the left one again; the middle squares can stay, as they are
  // not read here.
  if (h[0].left > h[2].left) {
    std::swap(h[0], h[2]);
    std::swap(h[6], h[4]);
  }
  // Twips grow upwards, so a top square with the smaller value means the frame is upside down.
  if (h[0].top < h[6].top) {
    std::swap(h[0], h[6]);
    std::swap(h[2], h[4]);
  }
  // The edges lie at the centres of the squares: one reaching from 480 to 520 gives 500.
  const Rect16 r{ClampI16((h[0].left + h[0].right) / 2), ClampI16((h[0].top + h[0].bottom) / 2),
                 ClampI16((h[4].left + h[4].right) / 2), ClampI16((h[4].top + h[4].bottom) / 2)};
  if (cx.sel.hSelShape == 0) {
    if (ObjectRecord* o = cx.doc.store.Object(cx.sel.hSelObject)) {
      o->pictureRect = r;
      o->extentRect = r;
    }
  } else if (ShapeRecord* s = cx.doc.store.Shape(cx.sel.hSelShape)) {
    s->rect = r;
  }
  // The whole visible canvas is redrawn: an object's text and its
  // connections may reach anywhere.
  cx.sel.rcUpdate = PageRectOf(cx, Rect16{0, 0, cx.view.cxClient, cx.view.cyClient});
  w.dc().Flush();
  RedrawPage(cx, false);
  // The handles come last because the redraw covers the whole visible canvas.
  DrawHandles(cx, w, r);
}

}  // namespace orv
