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
int RunConnectionDialog(Editor& ed, int defaultMode, int existing, int pairCount) {
  const Handle connection = defaultMode ? 0 : ed.sel.hSelConnection;
  const ConnectionRecord* shown =
      defaultMode ? &ed.doc.DefaultDef.connection : std::as_const(ed.doc.store).Connection(connection);
  if (!shown || !ed.dialogs) return 0;
  const ConnectionChoice choice =
      AskConnection(ed, *shown, ed.doc.DefaultDef.connection, defaultMode != 0, existing, pairCount);
  // A caption's font chosen with OK counts as a change whatever follows.
  if (choice.fontOk) ed.doc.history.NoteChange();
  ConnectionRecord* c = defaultMode ? &ed.doc.DefaultDef.connection : ed.doc.store.Connection(connection);
  if (!c) return choice.button;
  // A caption set through Text counts the connection's area as changed.
  if (choice.textSet) ed.sel.rcUpdate = UnionRect(ed.sel.rcUpdate, c->drawnBox);
  switch (choice.button) {
    case kIdOk:
    case kIdAdd:
      *c = choice.connection;
      // Add goes on with a new connection between the same two objects.
      if (choice.button == kIdAdd) CreateConnection(ed, ed.sel.rcUpdate);
      ed.sel.rcUpdate = choice.connection.drawnBox;
      break;
    case kIdDelete:
      ed.sel.hSelConnection = connection;
      DeleteSelectedConnection(ed);
      break;
    default:
      if (choice.remove) {
        ed.sel.hSelConnection = connection;
        DeleteSelectedConnection(ed);
      }
      break;
  }
  return choice.button;
}

}  // namespace

int ConnectionDialog(Editor& ed, int defaultMode, int existing, int pairCount) {
  return RunConnectionDialog(ed, defaultMode, existing, pairCount) == kIdAdd ? 1 : 0;
}

void ConnectionDialogLoop(Editor& ed, int defaultMode, int existing, int pairCount) {
  int n = pairCount;
  while (ConnectionDialog(ed, defaultMode, existing, n) == 1) ++n;
}

int EditConnection(Editor& ed, Handle connection) {
  const ConnectionRecord* c = std::as_const(ed.doc.store).Connection(connection);
  if (!c) return kConnectionNone;
  ed.sel.hSelConnection = connection;
  ed.sel.hFromObject = c->fromObject;
  ed.sel.hToObject = c->toObject;
  int pairs = 0;
  for (Handle h : ed.doc.store.Handles(ChainKind::Connections)) {
    const ConnectionRecord* p = std::as_const(ed.doc.store).Connection(h);
    if (p && ConnectionJoins(*p, c->fromObject, c->toObject)) ++pairs;
  }
  ed.sel.rcUpdate = c->drawnBox;
  const int first = RunConnectionDialog(ed, 0, 1, pairs);
  if (first == kIdAdd) ConnectionDialogLoop(ed, 0, 1, pairs + 1);

  // The old areas, then the new ones of what the dialogs left.
  RedrawPage(ed, false);
  if (const ConnectionRecord* now = std::as_const(ed.doc.store).Connection(connection)) {
    ed.sel.rcUpdate = now->drawnBox;
    for (Handle h : ed.doc.store.Handles(ChainKind::Connections)) {
      const ConnectionRecord* p = std::as_const(ed.doc.store).Connection(h);
      if (p && h != connection && p->fromObject == now->fromObject && p->toObject == now->toObject)
        ed.sel.rcUpdate = UnionRect(ed.sel.rcUpdate, p->drawnBox);
    }
    RedrawPage(ed, false);
  }
  if (first == kIdDelete || !ed.doc.store.Connection(connection)) return kConnectionDeleted;
  return first == kIdOk || first == kIdAdd ? kConnectionOk : kConnectionCancel;
}

int ConnectionDefault(Editor& ed) { return RunConnectionDialog(ed, 1, 0, 1) == kIdOk ? 1 : 0; }

void OpenConnectionList(Editor& ed, int defaultMode, int existed, const ConnectionDialogFn& connectionDialog) {
  // The connections between the gesture's two objects, as many as the list
  // holds.
  std::vector<ListedConnection> between;
  for (Handle h : ed.doc.store.Handles(ChainKind::Connections)) {
    const ConnectionRecord* c = std::as_const(ed.doc.store).Connection(h);
    if (!c || !ConnectionJoins(*c, ed.sel.hFromObject, ed.sel.hToObject)) continue;
    if (between.size() == kMaxListedConnections) break;
    between.push_back(ListedConnection{h, *c});
  }
  const ConnectionListChoice choice = AskConnectionFromList(ed, between);
  ed.sel.hSelConnection = choice.connection;
  if (choice.connection == 0) return;
  int pairCount = static_cast<int>(between.size());
  auto dialog = [&](int count) {
    return connectionDialog ? connectionDialog(defaultMode, existed, count)
                            : ConnectionDialog(ed, defaultMode, existed, count);
  };
  while (dialog(pairCount) == 1) ++pairCount;
}

}  // namespace orv
