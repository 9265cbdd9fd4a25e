/*
 * Runs the connection dialog and carries its answer into the store. One internal runner asks the
 * question and then stores, deletes or adds; the functions around it differ in which record they
 * edit and in whether they go round again after Add. They hand the connection and its two objects
 * on through cx.sel and leave the area to redraw in rcUpdate, whose value before the dialog also
 * goes to CreateConnection. EditConnection alone redraws; after the others that is left to the
 * caller.
 */
#include "canvas/connectionedit.h"

#include <utility>
#include <vector>

#include "connections/upkeep.h"
#include "diagram/rects.h"
#include "dialogs/connectdlg.h"
#include "dialogs/connectlistdlg.h"
#include "editor/editor.h"
#include "render/redraw.h"

namespace orv {

namespace {

using namespace connection_dialog;

// One dialog, its choice applied; returns the button that ended it, 0 when
// there was nothing to edit.
int RunConnectionDialog(CanvasContext& cx, int defaultMode, int existing, int pairCount) {
  const Handle connection = defaultMode ? 0 : cx.sel.hSelConnection;
  const ConnectionRecord* shown =
      defaultMode ? &cx.doc.DefaultDef.connection : std::as_const(cx.doc.store).Connection(connection);
  if (!shown || !cx.dialogs) return 0;
  const ConnectionChoice choice =
      AskConnection(cx, *shown, cx.doc.DefaultDef.connection, defaultMode != 0, existing, pairCount);
  // A caption's font chosen with OK counts as a change whatever follows.
  if (choice.fontOk) cx.doc.history.NoteChange();
  // Looked up again, this time for writing, so that nothing rests on the pointer taken before the
  // dialog ran. If the record has gone, the button is still returned but nothing is stored.
  ConnectionRecord* c = defaultMode ? &cx.doc.DefaultDef.connection : cx.doc.store.Connection(connection);
  if (!c) return choice.button;
  // A caption set through Text counts the connection's area as changed.
  if (choice.textSet) cx.sel.rcUpdate = UnionRect(cx.sel.rcUpdate, c->drawnBox);
  switch (choice.button) {
    case kIdOk:
    case kIdAdd:
      *c = choice.connection;
      // Add goes on with a new connection between the same two objects.
      if (choice.button == kIdAdd) CreateConnection(cx, cx.sel.hFromObject, cx.sel.hToObject, cx.sel.rcUpdate);
      // Read from the choice and not through c, so it does not matter whether c still points at
      // the record once CreateConnection has added to the store.
      cx.sel.rcUpdate = choice.connection.drawnBox;
      break;
    case kIdDelete:
      cx.sel.hSelConnection = connection;
      DeleteSelectedConnection(cx);
      break;
    default:
      if (choice.remove) {
        cx.sel.hSelConnection = connection;
        DeleteSelectedConnection(cx);
      }
      break;
  }
  return choice.button;
}

}  // namespace

int ConnectionDialog(CanvasContext& cx, int defaultMode, int existing, int pairCount) {
  return RunConnectionDialog(cx, defaultMode, existing, pairCount) == kIdAdd ? 1 : 0;
}

void ConnectionDialogLoop(CanvasContext& cx, int defaultMode, int existing, int pairCount) {
  // With a pairCount of 2 and Add pressed twice, the three dialogs are given 2, 3 and 4.
  int n = pairCount;
  while (ConnectionDialog(cx, defaultMode, existing, n) == 1) ++n;
}

int EditConnection(CanvasContext& cx, Handle connection) {
  const ConnectionRecord* c = std::as_const(cx.doc.store).Connection(connection);
  if (!c) return kConnectionNone;
  cx.sel.hSelConnection = connection;
  cx.sel.hFromObject = c->fromObject;
  cx.sel.hToObject = c->toObject;
  int pairs = 0;
  for (Handle h : cx.doc.store.Handles(ChainKind::Connections)) {
    const ConnectionRecord* p = std::as_const(cx.doc.store).Connection(h);
    if (p && ConnectionJoins(*p, c->fromObject, c->toObject)) ++pairs;
  }
  cx.sel.rcUpdate = c->drawnBox;
  // The first round calls the runner directly because its button decides the return value; the
  // loop only tells Add from the rest.
  const int first = RunConnectionDialog(cx, 0, 1, pairs);
  // Add has already made a connection by now, so with 2 counted above the loop starts at 3.
  if (first == kIdAdd) ConnectionDialogLoop(cx, 0, 1, pairs + 1);

  // The old areas, then the new ones of what the dialogs left.
  RedrawPage(cx, false);
  // The dialogs may have deleted the record, so c is not used any more and the handle is looked up
  // again. A deleted connection needs only the first redraw.
  if (const ConnectionRecord* now = std::as_const(cx.doc.store).Connection(connection)) {
    cx.sel.rcUpdate = now->drawnBox;
    for (Handle h : cx.doc.store.Handles(ChainKind::Connections)) {
      const ConnectionRecord* p = std::as_const(cx.doc.store).Connection(h);
      if (p && h != connection && p->fromObject == now->fromObject && p->toObject == now->toObject)
        cx.sel.rcUpdate = UnionRect(cx.sel.rcUpdate, p->drawnBox);
    }
    RedrawPage(cx, false);
  }
  // The second test catches a connection removed by another way than the Delete button, such as a
  // choice with `remove` set.
  if (first == kIdDelete || !cx.doc.store.Connection(connection)) return kConnectionDeleted;
  return first == kIdOk || first == kIdAdd ? kConnectionOk : kConnectionCancel;
}

int ConnectionDefault(CanvasContext& cx) { return RunConnectionDialog(cx, 1, 0, 1) == kIdOk ? 1 : 0; }

void OpenConnectionList(CanvasContext& cx, int defaultMode, int existed, const ConnectionDialogFn& connectionDialog) {
  // The connections between the gesture's two objects, as many as the list
  // holds.
  std::vector<ListedConnection> between;
  for (Handle h : cx.doc.store.Handles(ChainKind::Connections)) {
    const ConnectionRecord* c = std::as_const(cx.doc.store).Connection(h);
    if (!c || !ConnectionJoins(*c, cx.sel.hFromObject, cx.sel.hToObject)) continue;
    // Tested after the match, so only a connection that belongs in the list can end the loop. The
    // pair count below is therefore never above kMaxListedConnections.
    if (between.size() == kMaxListedConnections) break;
    between.push_back(ListedConnection{h, *c});
  }
  const ConnectionListChoice choice = AskConnectionFromList(cx, between);
  cx.sel.hSelConnection = choice.connection;
  if (choice.connection == 0) return;
  int pairCount = static_cast<int>(between.size());
  auto dialog = [&](int count) {
    return connectionDialog ? connectionDialog(defaultMode, existed, count)
                            : ConnectionDialog(cx, defaultMode, existed, count);
  };
  while (dialog(pairCount) == 1) ++pairCount;
}

}  // namespace orv
