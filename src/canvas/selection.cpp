/*
 * Turns canvas points into selections and keeps cx.sel and CanvasInput(cx) in step with what is
 * drawn. PickItem finds the item and calls DrawHandles, which stores the eight squares in
 * rcHandle. HitHandle later tests the pointer against those squares and ClearHandles derives its
 * repaint area from them, so both rely on the last DrawHandles. Item rectangles and handles are in
 * twips, while pointer positions and rcSelection are in device units.
 */
#include "canvas/selection.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "canvas/canvasdc.h"
#include "canvas/inputstate.h"
#include "connections/upkeep.h"
#include "diagram/rects.h"
#include "editor/commandids.h"
#include "editor/editblock.h"
#include "editor/editor.h"
#include "editor/menustate.h"
#include "editor/pagebitmap.h"
#include "editor/status.h"
#include "platform/ascii.h"

namespace orv {

namespace {

constexpr int kHandleHalf = 70;  // twips: handles reach 70 twips into the item

// Opposite handles, i and i + 4, share a cursor because they size along the same axis: 0
// (top-left) and 4 (bottom-right) both give SizeNWSE. Index -1 ends in the default, the arrow.
CanvasPort::Cursor HandleCursor(int index) {
  switch (index) {
    case 0: case 4: return CanvasPort::Cursor::SizeNWSE;
    case 1: case 5: return CanvasPort::Cursor::SizeNS;
    case 2: case 6: return CanvasPort::Cursor::SizeNESW;
    case 3: case 7: return CanvasPort::Cursor::SizeWE;
    default: return CanvasPort::Cursor::Arrow;
  }
}

}  // namespace

bool IsTextPicture(const char* pictureFile) {
  // Looks at no more than 13 characters, so a name without a closing zero is not read past that
  // length.
  std::size_t n = strnlen(pictureFile, 13);
  return EqualsIgnoringAsciiCase(std::string_view(pictureFile, n), "text.bmp");
}

// Twips grow upward, so a square's top is its centre's y plus 70. For left 0, top 1000, right
// 2000, bottom 0, handle 1 is centred on (1000, 1000) and gets left 930, top 1070, right 1070,
// bottom 930.
void HandleSquares(const Rect16& r, Rect16 out[8]) {
  const int midX = (r.left + r.right) / 2, midY = (r.top + r.bottom) / 2;
  const Point centres[8] = {{r.left, r.top},  {midX, r.top},    {r.right, r.top}, {r.right, midY},
                            {r.right, r.bottom}, {midX, r.bottom}, {r.left, r.bottom}, {r.left, midY}};
  for (int i = 0; i < 8; ++i) {
    const Point c = centres[i];
    out[i] = Rect16{ClampI16(c.x - kHandleHalf), ClampI16(c.y + kHandleHalf), ClampI16(c.x + kHandleHalf),
                    ClampI16(c.y - kHandleHalf)};
  }
}

// The picks are cleared first, so a miss leaves no object or shape picked; handles already shown
// and rcSelection are not touched by a miss.
void PickItem(CanvasContext& cx, WindowDC& w, Point at) {
  cx.sel.bObjectPicked = 0;
  cx.sel.hSelShape = 0;
  cx.sel.hSelObject = 0;
  Dc& dc = w.dc();
  const int x = at.x, y = at.y;

  for (Handle h : cx.doc.store.Handles(ChainKind::Objects)) {
    const ObjectRecord* o = std::as_const(cx.doc.store).Object(h);
    if (!o || !PointInRect(dc.LPtoDP(o->pictureRect), x, y)) continue;
    if (cx.sel.nCurrentTool == 101) {
      // The connection gesture: the first object hit is its start, the
      // next its end.
      if (cx.sel.bFromPicked == 0) {
        cx.connDraw.FromObject = *o;
        cx.sel.hFromObject = h;
        cx.sel.bFromPicked = 1;
        cx.sel.bToPicked = 0;
      } else {
        // While bFromPicked stays set, a further pick replaces the to-object, and it may be the
        // from-object itself.
        cx.connDraw.ToObject = *o;
        cx.sel.hToObject = h;
        cx.sel.bToPicked = 1;
      }
      return;
    }
    cx.sel.hSelObject = h;
    // This is a copy, so a later edit of the stored object must be written here too, as CommitText
    // does.
    cx.sel.PickedObject = *o;
    cx.sel.bObjectPicked = 1;
    CanvasInput(cx).bOutlineShown = 0;
    cx.sel.nCurrentTool = o->kind;
    std::memcpy(cx.sel.szCurrentBitmap, o->pictureFile, sizeof cx.sel.szCurrentBitmap);
    DrawHandles(cx, w, o->pictureRect);
    ShowObjectInfo(cx.sel);
    return;
  }

  for (Handle h : cx.doc.store.Handles(ChainKind::Shapes)) {
    const ShapeRecord* s = std::as_const(cx.doc.store).Shape(h);
    if (!s || !PointInRect(dc.LPtoDP(s->rect), x, y)) continue;
    cx.sel.hSelShape = h;
    DrawHandles(cx, w, s->rect);
    ShowShapeName(cx.sel);
    return;
  }
}

void DrawHandles(CanvasContext& cx, WindowDC& w, const Rect16& r) {
  CanvasInputState& in = CanvasInput(cx);
  HandleSquares(r, in.rcHandle);
  Dc& dc = w.dc();
  for (const Rect16& h : in.rcHandle) DrawHandleSquare(dc, h);
  cx.sel.bHandlesShown = 1;
  cx.sel.bGroupSelected = 1;
  // A snapshot at the present zoom and scroll position, whereas rcHandle stays in twips and is
  // mapped again at each hit test.
  cx.sel.rcSelection = dc.LPtoDP(r);
  ShowSelectedText(cx.sel);
}

void ClearHandles(CanvasContext& cx, WindowDC& w) {
  CanvasInputState& in = CanvasInput(cx);
  const Rect16* h = in.rcHandle;
  // The outer corners of handle 0 (top-left) and handle 4 (bottom-right) enclose all eight squares
  // and the item between them.
  w.RepaintTwips(Rect16{h[0].left, h[0].top, h[4].right, h[4].bottom}, 1);
  in.nHotHandle = -1;
  // Without handles, rcSelection may belong to an area selection and must survive, so
  // bHandlesShown is tested here and reset only afterwards.
  if (cx.sel.bHandlesShown) {
    cx.sel.bGroupSelected = 0;
    cx.sel.rcSelection = Rect16{};
  }
  cx.sel.bHandlesShown = 0;
  DisableTextBox(cx.sel);
  ShowOptionsSummary(cx.sel);
}

void DropSelection(CanvasContext& cx) {
  cx.sel.hSelObject = 0;
  cx.sel.hSelShape = 0;
  cx.sel.hSelConnection = 0;
  cx.sel.nCurrentTool = 0;
  cx.sel.bGroupSelected = 0;
  cx.sel.bBandShown = 0;
  cx.sel.rcSelection = Rect16{};
  CanvasInputState& in = CanvasInput(cx);
  cx.sel.bHandlesShown = 0;
  in.nHotHandle = -1;
  cx.sel.bObjectPicked = 0;
  cx.sel.bFromPicked = 0;
  cx.sel.bToPicked = 0;
  DisableTextBox(cx.sel);
}

void HitHandle(CanvasContext& cx, int x, int y) {
  // Only the mapping is needed: a context on the canvas surface would
  // repaint the canvas when it ends.
  std::unique_ptr<Dc> mapping = NewCanvasContext(cx);
  CanvasInputState& in = CanvasInput(cx);
  in.nHotHandle = -1;
  // The first match wins, so where squares overlap on a small item the lower index is taken.
  // bHandlesShown is not looked at: the caller must know that the squares are current.
  for (int i = 0; i < 8; ++i) {
    if (PointInRect(mapping->LPtoDP(in.rcHandle[i]), x, y)) {
      in.nHotHandle = static_cast<i16>(i);
      break;
    }
  }
  ShowHandleCursor(cx, in.nHotHandle);
}

void ShowHandleCursor(CanvasContext& cx, int index) { cx.Port().SetCanvasCursor(HandleCursor(index)); }

bool TestOverlap(CanvasContext& cx, OverlapFor kind, Point at) {
  if (cx.doc.DefaultDef.bAllowOverlap) return false;
  const Point c = DeviceToPage(cx, at);
  int width, height;
  const Handle self = kind == OverlapFor::PickedObject ? cx.sel.hSelObject : 0;
  if (kind == OverlapFor::NewObject) {
    // A tenth of an inch is 144 twips, so nObjectSize 5 gives a square of 720 twips.
    width = height = cx.doc.DefaultDef.nObjectSize * 144;
  } else {
    const ObjectRecord* picked = std::as_const(cx.doc.store).Object(self);
    if (!picked) return false;
    width = picked->pictureRect.right - picked->pictureRect.left;
    height = picked->pictureRect.top - picked->pictureRect.bottom;
  }
  // With y up, the top is the centre plus half the height: a 720 square around (3000, 2000) has
  // left 2640, top 2360, right 3360, bottom 1640.
  const Rect16 candidate{ClampI16(c.x - width / 2), ClampI16(c.y + height / 2), ClampI16(c.x + width / 2),
                         ClampI16(c.y - height / 2)};
  for (Handle h : cx.doc.store.Handles(ChainKind::Objects)) {
    const ObjectRecord* o = std::as_const(cx.doc.store).Object(h);
    if (!o || h == self || IsTextPicture(o->pictureFile)) continue;
    if (RectsIntersect(o->pictureRect, candidate)) return true;
  }
  return false;
}

void RubberBandStep(CanvasContext& cx, WindowDC& w) {
  CanvasInputState& in = CanvasInput(cx);
  // An anchor with both coordinates 0 counts as no band under way.
  if (in.xAnchor == 0 && in.yAnchor == 0) return;
  const Rect16 old = RectFromPoints(in.xAnchor, in.yAnchor, in.xPrevCursor, in.yPrevCursor);
  const Rect16 band = RectFromPoints(in.xAnchor, in.yAnchor, in.xCursor, in.yCursor);
  Dc& dc = w.dc();
  dc.SetBkMode(TRANSPARENT);
  // The old band is erased before the new one is drawn; the other way round, the repaint would
  // wipe the new frame where the two overlap. The previous pointer position is only read here, so
  // it has to be moved on before the next step.
  w.Repaint(InflateDevice(old, 1));
  DrawDottedFrame(dc, band);
  cx.sel.bBandShown = (band.left == band.right && band.top == band.bottom) ? 0 : 1;
}

void DropAreaSelection(CanvasContext& cx, WindowDC& w) {
  // The outline is found from rcSelection, so this must come before the rectangle is cleared.
  w.Repaint(InflateDevice(cx.sel.rcSelection, 1));
  cx.sel.bBandShown = 0;
  cx.sel.bGroupSelected = 0;
  cx.sel.rcSelection = Rect16{};
  cx.sel.hSelShape = 0;
}

}  // namespace orv
