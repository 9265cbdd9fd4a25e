/*
 * Finds, makes and removes the connections between objects, and draws them live while an object is
 * dragged. The functions share the selection state in cx.sel: handles name what is selected, and
 * rcUpdate gathers the area to repaint. Records are looked up const and their boxes are read
 * before Unlink. During a cut, the callback given to Unlink copies each leaving record to the edit
 * block, the object ahead of its connections.
 */
#include "connections/upkeep.h"

#include <algorithm>
#include <cstring>
#include <vector>
#include <utility>

#include "connections/connection.h"
#include "diagram/rects.h"
#include "editor/editblock.h"
#include "editor/editor.h"
#include "editor/messages.h"
#include "objects/render.h"
#include "platform/dc.h"

namespace orv {

bool ConnectionJoins(const ConnectionRecord& c, Handle a, Handle b) {
  return (c.fromObject == a && c.toObject == b) || (c.fromObject == b && c.toObject == a);
}

bool ConnectionOf(const ConnectionRecord& c, Handle object) {
  return c.fromObject == object || c.toObject == object;
}

// Either direction counts as a match, so joining B to A selects an existing connection from A to
// B. A result of 0 also covers a failed creation, in which case hSelConnection keeps its earlier
// value.
int FindConnection(CanvasContext& cx, Handle from, Handle to) {
  for (Handle h : cx.doc.store.Handles(ChainKind::Connections)) {
    const ConnectionRecord* c = std::as_const(cx.doc.store).Connection(h);
    if (c && ConnectionJoins(*c, from, to)) {
      cx.sel.hSelConnection = h;
      return 1;
    }
  }
  CreateConnection(cx, from, to, cx.sel.rcUpdate);
  return 0;
}

Handle CreateConnection(CanvasContext& cx, Handle from, Handle to, const Rect16& area) {
  ConnectionRecord c = ConnectionFromDefaults(cx.doc.DefaultDef);
  c.fromObject = from;
  c.fromNumber = static_cast<i16>(from);
  c.toObject = to;
  c.toNumber = static_cast<i16>(to);
  // A drawing that finds no route leaves workBox alone and copies it to drawnBox, so both need a
  // usable area from the start.
  c.workBox = area;
  c.drawnBox = area;
  Handle h = cx.doc.store.AppendNew(c);
  if (h == 0) {
    ShowMessage(cx, 5240);
    return 0;
  }
  cx.sel.hSelConnection = h;
  return h;
}

void DeleteSelectedConnection(CanvasContext& cx) {
  const Handle selected = cx.sel.hSelConnection;
  if (const ConnectionRecord* c = std::as_const(cx.doc.store).Connection(selected)) {
    // Replaces rcUpdate instead of growing it, and must come before Unlink, which frees the record
    // that c points to.
    cx.sel.rcUpdate = c->drawnBox;
    cx.doc.store.Unlink(ChainKind::Connections, selected);
  }
  cx.sel.hSelConnection = 0;
}

void DeleteObjectConnections(CanvasContext& cx, Handle object) {
  for (Handle h : cx.doc.store.Handles(ChainKind::Connections)) {
    const ConnectionRecord* c = std::as_const(cx.doc.store).Connection(h);
    if (!c || !ConnectionOf(*c, object)) continue;
    cx.sel.rcUpdate = UnionRect(cx.sel.rcUpdate, c->drawnBox);
    cx.doc.store.Unlink(ChainKind::Connections, h, [&cx](Handle gone) {
      if (cx.sel.bCutMode != 1) return;
      const ConnectionRecord* r = std::as_const(cx.doc.store).Connection(gone);
      if (!r) return;
      // In the block a connection names its ends by their keys: the
      // objects' handles, which the cut objects carry as their numbers.
      ConnectionRecord copy = *r;
      // RemoveObject gives the cut object its own handle as number, so the two match: an object
      // with handle 7 gets number 7, and its connection names 7 at that end.
      copy.fromNumber = static_cast<i16>(copy.fromObject);
      copy.toNumber = static_cast<i16>(copy.toObject);
      AddConnectionToBlock(cx.editBlock, cx.res, copy);
    });
  }
  // Cleared even when the object had no connections.
  cx.sel.hSelConnection = 0;
  cx.sel.bFromPicked = 0;
  cx.sel.bToPicked = 0;
}

void AddObjectConnectionsToUpdate(CanvasContext& cx, Handle object, UpdateParts* parts) {
  for (Handle h : cx.doc.store.Handles(ChainKind::Connections)) {
    const ConnectionRecord* c = std::as_const(cx.doc.store).Connection(h);
    if (!c || !ConnectionOf(*c, object)) continue;
    cx.sel.rcUpdate = UnionRect(cx.sel.rcUpdate, c->drawnBox);
    if (!parts) continue;
    parts->connections.push_back(h);
    const DrawnConnection* drawn = cx.connDraw.onPage.Find(h);
    // A known connection that had no route when last drawn has an empty list here and adds no
    // rectangle. The fallback box grows by 72 twips, the margin DrawConnectionEnds gives the end
    // pictures.
    if (drawn)
      parts->rects.insert(parts->rects.end(), drawn->rects.begin(), drawn->rects.end());
    else
      parts->rects.push_back(InflateRect16(NormalizeRect(c->drawnBox, true), 72, 72));
  }
}

void PreviewConnections(CanvasContext& cx, Dc& dc, Point pointer, const std::function<void(const Rect16&)>& erase) {
  const Handle dragged = cx.sel.hSelObject;
  const ObjectRecord* object = std::as_const(cx.doc.store).Object(dragged);
  if (cx.doc.DefaultDef.bShowConnection == 0 || !object) return;
  // The previews of the last step go first.
  if (!IsRectEmpty(cx.sel.rcUpdate)) {
    // rcUpdate still holds the last step's area here, so this must run before dragRect replaces
    // it.
    const Rect16 d = NormalizeRect(dc.LPtoDP(cx.sel.rcUpdate), false);
    erase(Rect16{ClampI16(d.left - 5), ClampI16(d.top - 5), ClampI16(d.right + 5), ClampI16(d.bottom + 5)});
  }

  const Point at = dc.DPtoLP(pointer);
  const Rect16& p = object->pictureRect;
  // Half sizes, y growing upwards: a 300 by 200 picture at pointer (1000, -1000) gives left 850,
  // top -900, right 1150, bottom -1100. An odd size loses one unit to the division.
  const int w = (p.right - p.left) / 2, h = (p.top - p.bottom) / 2;
  const Rect16 dragRect{ClampI16(at.x - w), ClampI16(at.y + h), ClampI16(at.x + w), ClampI16(at.y - h)};
  cx.sel.rcUpdate = dragRect;

  ObjectRecord moved = *object;
  moved.pictureRect = dragRect;
  cx.connDraw.bConnectionPreview = 1;
  DrawContext ctx = ContextOfView(cx, dc);
  // Selects the preview colour in CreateConnectionPen.
  ctx.connectionPreview = true;
  for (Handle hc : cx.doc.store.Handles(ChainKind::Connections)) {
    const ConnectionRecord* seen = std::as_const(cx.doc.store).Connection(hc);
    if (!seen || !ConnectionOf(*seen, dragged)) continue;
    const ObjectRecord* other =
        std::as_const(cx.doc.store).Object(seen->fromObject == dragged ? seen->toObject : seen->fromObject);
    if (!other) continue;
    // Drawn dotted and thin from a copy: the record stays as it was.
    ConnectionRecord c = *seen;
    cx.sel.rcUpdate = UnionRect(cx.sel.rcUpdate, other->extentRect);
    // The box from before this drawing is added first, as DrawConnection overwrites it in the
    // copy; the new drawnBox follows below.
    cx.sel.rcUpdate = UnionRect(cx.sel.rcUpdate, c.workBox);
    c.lineStyle = 1;
    c.thickness = 0;
    // The moved object goes first whichever end it is: PlanConnection orders the ends by their
    // tops, so the argument order matters only when these are equal.
    DrawConnection(ctx, c, hc, moved, *other);
    cx.sel.rcUpdate = UnionRect(cx.sel.rcUpdate, c.drawnBox);
    Rect16 caption{};
    DrawConnectionText(ctx, c, caption);
    cx.sel.rcUpdate = UnionRect(cx.sel.rcUpdate, caption);
  }
  cx.connDraw.bConnectionPreview = 0;
}

void RemoveObject(CanvasContext& cx) {
  const Handle h = cx.sel.hSelObject;
  if (const ObjectRecord* o = std::as_const(cx.doc.store).Object(h)) {
    cx.sel.rcUpdate = UnionRect(cx.sel.rcUpdate, o->extentRect);
    cx.doc.store.Unlink(ChainKind::Objects, h, [&cx](Handle gone) {
      if (cx.sel.bCutMode != 1) return;
      if (const ObjectRecord* r = std::as_const(cx.doc.store).Object(gone)) {
        ObjectRecord copy = *r;
        copy.number = static_cast<i16>(gone);  // the key its connections name
        AddObjectToBlock(cx.editBlock, cx.res, copy);
      }
    });
    DeleteObjectConnections(cx, h);
    // A marker that named the object would name whatever takes its handle.
    if (cx.sel.hMarkerObject == h) cx.sel.hMarkerObject = 0;
  }
  // Selection and tool are reset even when the handle named no object.
  cx.sel.hSelObject = 0;
  cx.sel.nCurrentTool = 0;
}

}  // namespace orv
