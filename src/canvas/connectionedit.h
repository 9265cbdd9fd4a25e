// Editing connections through the CONNECT dialog: the dialog chooses, this
// applies the choice to the store (making, changing or removing the
// connection) and redraws what changed.
#pragma once

#include <functional>

#include "platform/types.h"

namespace orv {

struct CanvasContext;

// ConnectionDialog: the dialog on hSelConnection (defaultMode 0) or on the
// default connection (defaultMode 1), `existing` and `pairCount` as
// AskConnection takes them. OK stores the settings and sets
// rcUpdate to the record's drawnBox; Add does the same and then makes a
// new connection between hFromObject and hToObject (hSelConnection, made
// over rcUpdate as it stood); Delete, and Cancel on a connection the
// gesture made, remove it (rcUpdate its drawnBox). Nothing is drawn.
// Returns 1 when it ended through "&Add", else 0.
int ConnectionDialog(CanvasContext& cx, int defaultMode, int existing, int pairCount);

// The loop after the Connection List: the dialog on hSelConnection, opened
// again on each connection "&Add" makes, with the pair count one higher
// each time. Nothing is drawn; the caller redraws rcUpdate afterwards.
void ConnectionDialogLoop(CanvasContext& cx, int defaultMode, int existing, int pairCount);

// The connection dialog as the loop after the Connection List runs it:
// default mode, existing flag and pair count; it returns 1 when it made a
// new connection (Add) to be edited next.
using ConnectionDialogFn = std::function<int(int defaultMode, int existed, int pairCount)>;

// The Connection List for hFromObject and hToObject (closed at once when
// there is at most one connection between them): the connection chosen
// becomes hSelConnection; then, while one is chosen, `connectionDialog` on
// it (ConnectionDialog when not given), again for as long as it returns 1
// (with the pair count one higher each time). Nothing is drawn; the caller
// redraws rcUpdate.
void OpenConnectionList(CanvasContext& cx, int defaultMode, int existed, const ConnectionDialogFn& connectionDialog = {});

// How EditConnection ended.
enum ConnectionDialogEnd : int {
  kConnectionNone = 0,       // `connection` names no connection
  kConnectionOk = 1,         // the connection (and any added ones) stored
  kConnectionCancel = 2,     // the connection is back as it was
  kConnectionDeleted = 203,  // the connection was deleted
};

// EditConnection: the dialog loop on an existing connection (its objects
// become hFromObject and hToObject, the pair count is the number of
// connections between them); afterwards the connection's old and new areas
// are redrawn. Returns how it ended (above).
int EditConnection(CanvasContext& cx, Handle connection);

// Configuration > Connection Default: the dialog on the default
// connection. Returns 1 after OK, 0 after Cancel (the
// default connection is as it was).
int ConnectionDefault(CanvasContext& cx);

}  // namespace orv
