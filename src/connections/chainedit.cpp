/*
 * Adds and removes connections in the diagram store and gathers in rcUpdate the area that must be
 * redrawn. Nothing here redraws, so the caller does that once the changes are complete.
 * RemoveConnection replaces rcUpdate, whereas the functions that work on an object unite into it,
 * so its value on entry counts towards their result.
 */
#include "connections/chainedit.h"

#include <cstring>

#include "diagram/rects.h"
#include "editor/editor.h"
#include "editor/messages.h"

namespace orv {

namespace {

bool Joins(const ConnectionRecord& c, Handle object) {
  return c.fromObject == object || c.toObject == object;
}

}  // namespace

Handle NewConnectionBetween(Editor& ed, Handle from, Handle to, const Rect16& area) {
  const ConnectionRecord& d = ed.DefaultDef.connection;
  // Starting from a zeroed record leaves every field not copied below at zero, which is what makes
  // the caption empty.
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
  c.fromObject = from;
  c.fromNumber = static_cast<i16>(from);
  c.toObject = to;
  c.toNumber = static_cast<i16>(to);
  c.style = ed.DefaultDef.style;
  // No route exists yet, so the caller's area stands in for both boxes until DrawConnection
  // computes them.
  c.workBox = area;
  c.drawnBox = area;
  Handle h = ed.store.AppendNew(c);
  if (h == 0) {
    ShowMessage(ed, 5240);
    return 0;
  }
  ed.sel.hSelConnection = h;
  return h;
}

void RemoveConnection(Editor& ed, Handle connection) {
  const ConnectionRecord* c = ed.store.Connection(connection);
  if (!c) return;
  // The box is read before the record leaves the chain.
  ed.sel.rcUpdate = c->drawnBox;
  ed.store.Unlink(ChainKind::Connections, connection);
  if (ed.sel.hSelConnection == connection) ed.sel.hSelConnection = 0;
}

void RemoveConnectionsOf(Editor& ed, Handle object) {
  for (Handle h : ed.store.Handles(ChainKind::Connections)) {
    const ConnectionRecord* c = ed.store.Connection(h);
    if (!c || !Joins(*c, object)) continue;
    ed.sel.rcUpdate = UnionRect(ed.sel.rcUpdate, c->drawnBox);
    ed.store.Unlink(ChainKind::Connections, h);
  }
  ed.sel.hSelConnection = 0;
  ed.input.bFromPicked = 0;
  ed.input.bToPicked = 0;
}

void AddConnectionsOfToUpdate(Editor& ed, Handle object) {
  for (Handle h : ed.store.Handles(ChainKind::Connections)) {
    const ConnectionRecord* c = ed.store.Connection(h);
    if (c && Joins(*c, object)) ed.sel.rcUpdate = UnionRect(ed.sel.rcUpdate, c->drawnBox);
  }
}

void RemoveObjectWithConnections(Editor& ed, Handle object) {
  const ObjectRecord* o = ed.store.Object(object);
  if (!o) return;
  ed.sel.rcUpdate = UnionRect(ed.sel.rcUpdate, o->extentRect);
  // The connections can be removed after the object has gone, since Joins compares only handles
  // and never looks the object up.
  ed.store.Unlink(ChainKind::Objects, object);
  RemoveConnectionsOf(ed, object);
  if (ed.sel.hSelObject == object) ed.sel.hSelObject = 0;
  if (ed.input.hFromObject == object) ed.input.hFromObject = 0;
  if (ed.input.hToObject == object) ed.input.hToObject = 0;
  if (ed.sel.hMarkerObject == object) ed.sel.hMarkerObject = 0;
  ed.sel.nCurrentTool = 0;
}

}  // namespace orv
