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

int FindConnection(Editor& ed) {
  for (Handle h : ed.doc.store.Handles(ChainKind::Connections)) {
    const ConnectionRecord* c = std::as_const(ed.doc.store).Connection(h);
    if (c && ConnectionJoins(*c, ed.sel.hFromObject, ed.sel.hToObject)) {
      ed.sel.hSelConnection = h;
      return 1;
    }
  }
  CreateConnection(ed, ed.sel.rcUpdate);
  return 0;
}

Handle CreateConnection(Editor& ed, const Rect16& area) {
  const ConnectionRecord& d = ed.doc.DefaultDef.connection;
  ConnectionRecord c = ZeroRecord<ConnectionRecord>();
  c.routing = d.routing;
  c.lineStyle = d.lineStyle;
  c.thickness = d.thickness;
  c.color = d.color;
  c.fromPoint = d.fromPoint;
  c.toPoint = d.toPoint;
  c.fromEdge = d.fromEdge;
  c.toEdge = d.toEdge;
  c.fromConnector = d.fromConnector;
  c.toConnector = d.toConnector;
  c.direct = d.direct;
  c.extend = d.extend;
  c.rounding = d.rounding;
  c.fromObject = ed.sel.hFromObject;
  c.fromNumber = static_cast<i16>(ed.sel.hFromObject);
  c.toObject = ed.sel.hToObject;
  c.toNumber = static_cast<i16>(ed.sel.hToObject);
  c.style = ed.doc.DefaultDef.style;
  c.workBox = area;
  c.drawnBox = area;
  Handle h = ed.doc.store.AppendNew(c);
  if (h == 0) {
    ShowMessage(ed, 5240);
    return 0;
  }
  ed.sel.hSelConnection = h;
  return h;
}

void DeleteSelectedConnection(Editor& ed) {
  const Handle selected = ed.sel.hSelConnection;
  if (const ConnectionRecord* c = std::as_const(ed.doc.store).Connection(selected)) {
    ed.sel.rcUpdate = c->drawnBox;
    ed.doc.store.Unlink(ChainKind::Connections, selected);
  }
  ed.sel.hSelConnection = 0;
}

void DeleteObjectConnections(Editor& ed, Handle object) {
  for (Handle h : ed.doc.store.Handles(ChainKind::Connections)) {
    const ConnectionRecord* c = std::as_const(ed.doc.store).Connection(h);
    if (!c || !ConnectionOf(*c, object)) continue;
    ed.sel.rcUpdate = UnionRect(ed.sel.rcUpdate, c->drawnBox);
    ed.doc.store.Unlink(ChainKind::Connections, h, [&ed](Handle gone) {
      if (ed.sel.bCutMode != 1) return;
      const ConnectionRecord* r = std::as_const(ed.doc.store).Connection(gone);
      if (!r) return;
      // In the block a connection names its ends by their keys: the
      // objects' handles, which the cut objects carry as their numbers.
      ConnectionRecord copy = *r;
      copy.fromNumber = static_cast<i16>(copy.fromObject);
      copy.toNumber = static_cast<i16>(copy.toObject);
      AddConnectionToBlock(ed, copy);
    });
  }
  ed.sel.hSelConnection = 0;
  ed.sel.bFromPicked = 0;
  ed.sel.bToPicked = 0;
}

void AddObjectConnectionsToUpdate(Editor& ed, Handle object, UpdateParts* parts) {
  for (Handle h : ed.doc.store.Handles(ChainKind::Connections)) {
    const ConnectionRecord* c = std::as_const(ed.doc.store).Connection(h);
    if (!c || !ConnectionOf(*c, object)) continue;
    ed.sel.rcUpdate = UnionRect(ed.sel.rcUpdate, c->drawnBox);
    if (!parts) continue;
    parts->connections.push_back(h);
    const DrawnConnection* drawn = ed.connDraw.onPage.Find(h);
    if (drawn)
      parts->rects.insert(parts->rects.end(), drawn->rects.begin(), drawn->rects.end());
    else
      parts->rects.push_back(InflateRect16(NormalizeRect(c->drawnBox, true), 72, 72));
  }
}

void PreviewConnections(Editor& ed, Dc& dc, Point pointer, const std::function<void(const Rect16&)>& erase) {
  const Handle dragged = ed.sel.hSelObject;
  const ObjectRecord* object = std::as_const(ed.doc.store).Object(dragged);
  if (ed.doc.DefaultDef.bShowConnection == 0 || !object) return;
  // The previews of the last step go first.
  if (!IsRectEmpty(ed.sel.rcUpdate)) {
    const Rect16 d = NormalizeRect(dc.LPtoDP(ed.sel.rcUpdate), false);
    erase(Rect16{ClampI16(d.left - 5), ClampI16(d.top - 5), ClampI16(d.right + 5), ClampI16(d.bottom + 5)});
  }

  const Point at = dc.DPtoLP(pointer);
  const Rect16& p = object->pictureRect;
  const int w = (p.right - p.left) / 2, h = (p.top - p.bottom) / 2;
  const Rect16 dragRect{ClampI16(at.x - w), ClampI16(at.y + h), ClampI16(at.x + w), ClampI16(at.y - h)};
  ed.sel.rcUpdate = dragRect;

  ObjectRecord moved = *object;
  moved.pictureRect = dragRect;
  ed.connDraw.bConnectionPreview = 1;
  DrawContext ctx = ContextOfView(ed, dc);
  ctx.connectionPreview = true;
  for (Handle hc : ed.doc.store.Handles(ChainKind::Connections)) {
    const ConnectionRecord* seen = std::as_const(ed.doc.store).Connection(hc);
    if (!seen || !ConnectionOf(*seen, dragged)) continue;
    const ObjectRecord* other =
        std::as_const(ed.doc.store).Object(seen->fromObject == dragged ? seen->toObject : seen->fromObject);
    if (!other) continue;
    // Drawn dotted and thin from a copy: the record stays as it was.
    ConnectionRecord c = *seen;
    ed.sel.rcUpdate = UnionRect(ed.sel.rcUpdate, other->extentRect);
    ed.sel.rcUpdate = UnionRect(ed.sel.rcUpdate, c.workBox);
    c.lineStyle = 1;
    c.thickness = 0;
    DrawConnection(ctx, c, hc, moved, *other);
    ed.sel.rcUpdate = UnionRect(ed.sel.rcUpdate, c.drawnBox);
    Rect16 caption{};
    DrawConnectionText(ctx, c, caption);
    ed.sel.rcUpdate = UnionRect(ed.sel.rcUpdate, caption);
  }
  ed.connDraw.bConnectionPreview = 0;
}

void RemoveObject(Editor& ed) {
  const Handle h = ed.sel.hSelObject;
  if (const ObjectRecord* o = std::as_const(ed.doc.store).Object(h)) {
    ed.sel.rcUpdate = UnionRect(ed.sel.rcUpdate, o->extentRect);
    ed.doc.store.Unlink(ChainKind::Objects, h, [&ed](Handle gone) {
      if (ed.sel.bCutMode != 1) return;
      if (const ObjectRecord* r = std::as_const(ed.doc.store).Object(gone)) {
        ObjectRecord copy = *r;
        copy.number = static_cast<i16>(gone);  // the key its connections name
        AddObjectToBlock(ed, copy);
      }
    });
    DeleteObjectConnections(ed, h);
    // A marker that named the object would name whatever takes its handle.
    if (ed.sel.hMarkerObject == h) ed.sel.hMarkerObject = 0;
  }
  ed.sel.hSelObject = 0;
  ed.sel.nCurrentTool = 0;
}

}  // namespace orv
