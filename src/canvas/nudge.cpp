#include "canvas/nudge.h"

#include <memory>
#include <utility>

#include "canvas/canvasdc.h"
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

Rect16 Offset(const Rect16& r, int dx, int dy) {
  return Rect16{ClampI16(r.left + dx), ClampI16(r.top + dy), ClampI16(r.right + dx), ClampI16(r.bottom + dy)};
}

enum class Target { None, Object, Shape, Area };

Target NudgeTarget(Editor& ed) {
  const CanvasInputState& in = CanvasInput(ed);
  if (in.stepOpen || ed.sel.nCurrentTool != 0) return Target::None;  // a gesture is under way
  if (ed.sel.bHandlesShown) {
    if (ed.sel.hSelShape != 0 && std::as_const(ed.doc.store).Shape(ed.sel.hSelShape)) return Target::Shape;
    if (ed.sel.hSelObject != 0 && std::as_const(ed.doc.store).Object(ed.sel.hSelObject)) return Target::Object;
    return Target::None;
  }
  if (ed.sel.bGroupSelected && ed.sel.bBandShown) return Target::Area;
  return Target::None;
}

// The handles of a single item drawn again around its new place.
void MoveHandles(Editor& ed, const Rect16& newTwips) {
  CanvasInputState& in = CanvasInput(ed);
  ed.Host().UpdateCanvas();
  WindowDC w(ed);
  HandleSquares(newTwips, in.rcHandle);
  for (const Rect16& h : in.rcHandle) DrawHandleSquare(w.dc(), h);
  ed.sel.rcSelection = w.dc().LPtoDP(newTwips);
}

bool NudgeObject(Editor& ed, int dx, int dy, Point d) {
  const Handle h = ed.sel.hSelObject;
  const ObjectRecord* seen = std::as_const(ed.doc.store).Object(h);
  if (!seen) return false;
  // Tested as a drag tests where it drops the object: by its centre.
  const Rect16 device = DeviceRectOf(ed, seen->pictureRect);
  const Point centre{(device.left + device.right) / 2 + dx, (device.top + device.bottom) / 2 + dy};
  if (TestOverlap(ed, OverlapFor::PickedObject, centre)) {
    ShowNotice(ed.sel, 5160);
    return false;
  }
  {
    WindowDC w(ed);
    const Rect16* sq = CanvasInput(ed).rcHandle;
    w.RepaintTwips(Rect16{sq[0].left, sq[0].top, sq[4].right, sq[4].bottom}, 1);
  }
  ObjectRecord* o = ed.doc.store.Object(h);
  // The areas the object and its connections leave and the one it enters,
  // as parts, as after a drag.
  UpdateParts& parts = ed.sel.updateParts;
  parts.Clear();
  ed.sel.rcUpdate = InflateRect16(o->extentRect, 3, 3);
  parts.rects.push_back(InflateRect16(NormalizeRect(ed.sel.rcUpdate, true), 72, 72));
  AddObjectConnectionsToUpdate(ed, h, &parts);
  o = ed.doc.store.Object(h);
  o->pictureRect = Offset(o->pictureRect, d.x, d.y);
  o->extentRect = Offset(o->extentRect, d.x, d.y);
  ed.sel.rcUpdate = UnionRect(ed.sel.rcUpdate, o->extentRect);
  parts.rects.push_back(InflateRect16(NormalizeRect(o->extentRect, true), 72, 72));
  parts.whole = ed.sel.rcUpdate;
  const Rect16 newPicture = o->pictureRect;
  ed.sel.PickedObject = *o;
  // The step stays open while the key repeats: the change shows at once.
  ed.doc.history.NoteChange();
  RedrawPage(ed, false);
  MoveHandles(ed, newPicture);
  return true;
}

bool NudgeShape(Editor& ed, Point d) {
  ShapeRecord* s = ed.doc.store.Shape(ed.sel.hSelShape);
  if (!s) return false;
  {
    WindowDC w(ed);
    const Rect16* sq = CanvasInput(ed).rcHandle;
    w.RepaintTwips(Rect16{sq[0].left, sq[0].top, sq[4].right, sq[4].bottom}, 1);
  }
  const Rect16 old = s->rect;
  s->rect = Offset(s->rect, d.x, d.y);
  const Rect16 moved = s->rect;
  ed.sel.rcUpdate = InflateRect16(UnionRect(old, moved), 40, 40);
  ed.doc.history.NoteChange();
  RedrawPage(ed, false);
  MoveHandles(ed, moved);
  return true;
}

// The items of an area move as an area drag moves them, and the area's
// outline with them, so that the next press moves them again.
bool NudgeArea(Editor& ed, int dx, int dy, Point d) {
  CanvasInputState& in = CanvasInput(ed);
  const Rect16 band = in.rcBand;
  std::unique_ptr<Dc> canvas = NewCanvasContext(ed);
  auto meets = [&](const Rect16& twips) { return RectsIntersect(canvas->LPtoDP(twips), band); };
  ed.sel.rcUpdate = Rect16{};
  bool moved = false;
  for (Handle h : ed.doc.store.Handles(ChainKind::Objects)) {
    const ObjectRecord* seen = std::as_const(ed.doc.store).Object(h);
    if (!seen || !meets(seen->pictureRect)) continue;
    ObjectRecord* o = ed.doc.store.Object(h);
    ed.sel.rcUpdate = UnionRect(ed.sel.rcUpdate, o->extentRect);
    AddObjectConnectionsToUpdate(ed, h);
    o = ed.doc.store.Object(h);
    o->pictureRect = Offset(o->pictureRect, d.x, d.y);
    o->extentRect = Offset(o->extentRect, d.x, d.y);
    ed.sel.rcUpdate = UnionRect(ed.sel.rcUpdate, o->extentRect);
    moved = true;
  }
  for (Handle h : ed.doc.store.Handles(ChainKind::Shapes)) {
    const ShapeRecord* seen = std::as_const(ed.doc.store).Shape(h);
    if (!seen || !meets(seen->rect)) continue;
    ShapeRecord* s = ed.doc.store.Shape(h);
    ed.sel.rcUpdate = UnionRect(ed.sel.rcUpdate, InflateRect16(s->rect, 20, 20));
    s->rect = Offset(s->rect, d.x, d.y);
    ed.sel.rcUpdate = UnionRect(ed.sel.rcUpdate, InflateRect16(s->rect, 20, 20));
    moved = true;
  }
  {
    WindowDC w(ed);
    w.Repaint(InflateDevice(ed.sel.rcSelection, 1));
  }
  in.rcBand = Offset(in.rcBand, dx, dy);
  ed.sel.rcSelection = Offset(ed.sel.rcSelection, dx, dy);
  if (moved) {
    ed.doc.history.NoteChange();
    RedrawPage(ed, false);
  }
  ed.Host().UpdateCanvas();
  WindowDC w(ed);
  w.dc().SetBkMode(TRANSPARENT);
  DrawDottedFrame(w.dc(), ed.sel.rcSelection);
  return moved;
}

}  // namespace

bool HasNudgeTarget(Editor& ed) { return NudgeTarget(ed) != Target::None; }

bool NudgeSelection(Editor& ed, int dx, int dy, bool repeat) {
  const Target target = NudgeTarget(ed);
  if (target == Target::None || ed.doc.DefaultDef.bLockPosition) return false;
  CanvasInputState& in = CanvasInput(ed);
  if (!repeat || !in.nudgeStepOpen) {
    EndNudge(ed);
    ed.doc.history.Begin(ed, PageWriteStamp(ed));
    in.nudgeStepOpen = true;
  }
  const Point d = DisplacementToTwips(ed, dx, dy);
  switch (target) {
    case Target::Object: return NudgeObject(ed, dx, dy, d);
    case Target::Shape: return NudgeShape(ed, d);
    case Target::Area: return NudgeArea(ed, dx, dy, d);
    case Target::None: break;
  }
  return false;
}

void EndNudge(Editor& ed) {
  if (!ed.input) return;
  CanvasInputState& in = CanvasInput(ed);
  if (!in.nudgeStepOpen) return;
  in.nudgeStepOpen = false;
  ed.doc.history.End(ed);
}

}  // namespace orv
