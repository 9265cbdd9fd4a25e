// The CONNECT dialog (Configure Connection): every setting of one
// connection, or of the default connection (Configuration > Connection
// Default); and the loop of connection dialogs that follows a connection
// gesture.
#pragma once

#include "platform/dialog.h"
#include "platform/types.h"

namespace orv {

struct Editor;

// The controls of the CONNECT dialog.
namespace connection_dialog {
enum : int {
  kIdDelete = 203,
  kIdText = 519,
  kIdDirect = 524,
  kIdAutomatic = 525,
  kIdAdd = 702,
  kIdCustom = 1890,
  kIdFromConnector = 1900,
  kIdFromCategory = 1905,
  kIdFromPreview = 1907,
  kIdFromPoint = 1910,
  kIdFromEdge = 1920,
  kIdToConnector = 1930,
  kIdToPoint = 1940,
  kIdToCategory = 1945,
  kIdToEdge = 1950,
  kIdToPreview = 1955,
  kIdThickness = 1960,
  kIdLineStyle = 1970,
  kIdColor = 1980,
  kIdExtend = 2000,
  kIdRound = 2030,
};
}  // namespace connection_dialog

const DialogTemplate& ConnectTemplate();

// The dialog on hSelConnection (defaultMode 0) or on the default
// connection (defaultMode 1). `existing` is 1 when the connection was
// there before the gesture that opened the dialog (Cancel then puts it
// back as it was) and 0 when the gesture made it (Cancel then deletes
// it); `pairCount` is the number of connections between its two objects
// (an automatic connection of a pair of two or more opens as Custom,
// Bottom to Top). The settings take effect at once on the record; OK sets
// bSaved to 0 and rcUpdate to the record's drawnBox. Returns 1 when it
// ended through "&Add" (a new connection between hFromObject and hToObject
// is then hSelConnection), else 0.
int ConnectionDialog(Editor& ed, int defaultMode, int existing, int pairCount);

// The loop after the Connection List: the dialog on hSelConnection, opened
// again on each connection "&Add" makes, with the pair count one higher
// each time. Nothing is drawn; the caller redraws rcUpdate afterwards.
void ConnectionDialogLoop(Editor& ed, int defaultMode, int existing, int pairCount);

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
int EditConnection(Editor& ed, Handle connection);

// Configuration > Connection Default: the dialog on the default
// connection. Returns 1 after OK (bSaved is then 0), 0 after Cancel (the
// default connection is back as it was).
int ConnectionDefault(Editor& ed);

}  // namespace orv
