/*
 * Moves the picked object, shape or area by screen pixels for the arrow keys. NudgeSelection picks
 * the target, opens an undo step unless a held key already has one open, converts the pixels to
 * twips and passes both to the mover for that target. The movers change the records, redraw the
 * page within rcUpdate when something moved, and draw the handles or outline straight on the
 * canvas afterwards. The step outlives the call: it stays open until EndNudge, which the next
 * fresh press also calls.
 */
#include "canvas/nudge.h"

#include <memory>
#include <utility>

#include "canvas/canvasdc.h"
#include "canvas/dragging.h"
#include "canvas/inputstate.h"
#include "canvas/selection.h"
#include "connections/upkeep.h"
#include "diagram/rects.h"
#include "editor/editor.h"
#include "editor/menustate.h"
#include "editor/pagebitmap.h"
#include "editor/status.h"
#include "editor/strings.h"
#include "render/redraw.h"

namespace orv {

namespace {

// Each edge is clamped separately, so at the 16-bit limit a rectangle gets narrower instead of
// wrapping: 32700..32760 moved by 30 becomes 32730..32767.
Rect16 Offset(const Rect16& r, int dx, int dy) {
  return Rect16{ClampI16(r.left + dx), ClampI16(r.top + dy), ClampI16(r.right + dx), ClampI16(r.bottom + dy)};
}

enum class Target { None, Object, Shape, Area };

// Handles take precedence over an area, and a shape over an object. When handles are shown but
// neither record exists, the answer is None, without trying the area.
Target NudgeTarget(CanvasContext& cx) {
  const CanvasInputState& in = CanvasInput(cx);
  if (in.stepOpen || cx.sel.nCurrentTool != 0) return Target::None;  // a gesture is under way
  if (cx.sel.bHandlesShown) {
    if (cx.sel.hSelShape != 0 && std::as_const(cx.doc.store).Shape(cx.sel.hSelShape)) return Target::Shape;
    if (cx.sel.hSelObject != 0 && std::as_const(cx.doc.store).Object(cx.sel.hSelObject)) return Target::Object;
    return Target::None;
  }
  if (cx.sel.bGroupSelected && cx.sel.bBandShown) return Target::Area;
  return Target::None;
}

// The handles of a single item drawn again around its new place.
void MoveHandles(CanvasContext& cx, const Rect16& newTwips) {
  CanvasInputState& in = CanvasInput(cx);
  // Pending repaints must reach the screen first, or they would paint over the handles drawn
  // directly below.
  cx.Port().UpdateCanvas();
  WindowDC w(cx);
  HandleSquares(newTwips, in.rcHandle);
  for (const Rect16& h : in.rcHandle) DrawHandleSquare(w.dc(), h);
  cx.sel.rcSelection = w.dc().LPtoDP(newTwips);
}

bool NudgeObject(CanvasContext& cx, int dx, int dy, Point d) {
  const Handle h = cx.sel.hSelObject;
  const ObjectRecord* seen = std::as_const(cx.doc.store).Object(h);
  if (!seen) return false;
  // Tested as a drag tests where it drops the object: by its centre.
  const Rect16 device = DeviceRectOf(cx, seen->pictureRect);
  // Only the test point is in device pixels: edges 100 and 140 with dx 1 give a centre x of 121.
  // The record itself moves by d, in twips.
  const Point centre{(device.left + device.right) / 2 + dx, (device.top + device.bottom) / 2 + dy};
  if (TestOverlap(cx, OverlapFor::PickedObject, centre)) {
    ShowNotice(cx.sel, 5160);
    return false;
  }
  {
    WindowDC w(cx);
    const Rect16* sq = CanvasInput(cx).rcHandle;
    // Squares 0 and 4 are opposite corners, so this rectangle spans the old handles. It has to be
    // used before MoveHandles overwrites rcHandle with the new positions.
    w.RepaintTwips(Rect16{sq[0].left, sq[0].top, sq[4].right, sq[4].bottom}, 1);
  }
  // Taken for writing only once the overlap test has passed; a refused move leaves the record
  // alone.
  ObjectRecord* o = cx.doc.store.Object(h);
  // The areas the object and its connections leave and the one it enters,
  // as parts, as after a drag.
  UpdateParts& parts = cx.sel.updateParts;
  parts.Clear();
  cx.sel.rcUpdate = InflateRect16(o->extentRect, 3, 3);
  parts.rects.push_back(InflateRect16(NormalizeRect(cx.sel.rcUpdate, true), 72, 72));
  // Called before the rectangles change, while the connections still belong to the old position.
  AddObjectConnectionsToUpdate(cx, h, &parts);
  o = cx.doc.store.Object(h);
  o->pictureRect = Offset(o->pictureRect, d.x, d.y);
  o->extentRect = Offset(o->extentRect, d.x, d.y);
  cx.sel.rcUpdate = UnionRect(cx.sel.rcUpdate, o->extentRect);
  parts.rects.push_back(InflateRect16(NormalizeRect(o->extentRect, true), 72, 72));
  parts.whole = cx.sel.rcUpdate;
  const Rect16 newPicture = o->pictureRect;
  // The selection holds its own copy of the record, which would otherwise keep the old position.
  cx.sel.PickedObject = *o;
  // The step stays open while the key repeats: the change shows at once.
  cx.doc.history.NoteChange();
  RedrawPage(cx, false);
  MoveHandles(cx, newPicture);
  return true;
}

// Unlike an object, a shape gets no overlap test.
bool NudgeShape(CanvasContext& cx, Point d) {
  ShapeRecord* s = cx.doc.store.Shape(cx.sel.hSelShape);
  if (!s) return false;
  {
    WindowDC w(cx);
    const Rect16* sq = CanvasInput(cx).rcHandle;
    w.RepaintTwips(Rect16{sq[0].left, sq[0].top, sq[4].right, sq[4].bottom}, 1);
  }
  const Rect16 old = s->rect;
  s->rect = Offset(s->rect, d.x, d.y);
  const Rect16 moved = s->rect;
  // Old and new place together, so one redraw both erases the shape and draws it again.
  cx.sel.rcUpdate = InflateRect16(UnionRect(old, moved), 40, 40);
  cx.doc.history.NoteChange();
  RedrawPage(cx, false);
  MoveHandles(cx, moved);
  return true;
}

// The items of an area move as an area drag moves them, and the area's
// outline with them, so that the next press moves them again.
bool NudgeArea(CanvasContext& cx, int dx, int dy, Point d) {
  CanvasInputState& in = CanvasInput(cx);
  const bool moved = MoveAreaItems(cx, d, 20);
  {
    WindowDC w(cx);
    // Erases the old outline, so it must come before rcSelection is shifted.
    w.Repaint(InflateDevice(cx.sel.rcSelection, 1));
  }
  in.rcBand = Offset(in.rcBand, dx, dy);
  cx.sel.rcSelection = Offset(cx.sel.rcSelection, dx, dy);
  // The outline moves even when no item did, but only moved items count as a change and need the
  // page redrawn.
  if (moved) {
    cx.doc.history.NoteChange();
    RedrawPage(cx, false);
  }
  cx.Port().UpdateCanvas();
  WindowDC w(cx);
  w.dc().SetBkMode(TRANSPARENT);
  DrawDottedFrame(w.dc(), cx.sel.rcSelection);
  return moved;
}

}  // namespace

bool HasNudgeTarget(CanvasContext& cx) { return NudgeTarget(cx) != Target::None; }

bool NudgeSelection(CanvasContext& cx, int dx, int dy, bool repeat) {
  const Target target = NudgeTarget(cx);
  if (target == Target::None || cx.doc.DefaultDef.bLockPosition) return false;
  CanvasInputState& in = CanvasInput(cx);
  // A repeat whose step has been closed in the meantime starts a new one, so a move never runs
  // outside a step.
  if (!repeat || !in.nudgeStepOpen) {
    EndNudge(cx);
    cx.doc.history.Begin(cx, PageWriteStamp(cx));
    in.nudgeStepOpen = true;
  }
  const Point d = DisplacementToTwips(cx, dx, dy);
  switch (target) {
    case Target::Object: return NudgeObject(cx, dx, dy, d);
    case Target::Shape: return NudgeShape(cx, d);
    case Target::Area: return NudgeArea(cx, dx, dy, d);
    case Target::None: break;
  }
  return false;
}

void EndNudge(CanvasContext& cx) {
  // Without gesture state no step can be open, and asking CanvasInput would create it needlessly.
  if (!cx.input) return;
  CanvasInputState& in = CanvasInput(cx);
  if (!in.nudgeStepOpen) return;
  in.nudgeStepOpen = false;
  cx.doc.history.End(cx);
}

}  // namespace orv
