// The CONNECT dialog (Configure Connection): every setting of one
// connection, or of the default connection (Configuration > Connection
// Default).
#pragma once

#include "diagram/records.h"
#include "editor/dialogcontext.h"
#include "platform/dialog.h"
#include "platform/types.h"

namespace orv {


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

// What the CONNECT dialog chose.
struct ConnectionChoice {
  int button;     // kIdOk, kIdCancel, kIdDelete or kIdAdd; 0 when not shown
  bool remove;    // Cancel on a connection its gesture made: it goes again
  bool textSet;   // the Text dialog ended with OK
  bool fontOk;    // its FONT dialog ended with OK (a change of the diagram)
  // After OK or Add: every setting, the caption and font as the Text
  // dialog left them; as given otherwise.
  ConnectionRecord connection;
};

// AskConnection: the dialog on a copy of `c`, a connection (defaultMode
// false) or the default connection. `existing` is 1 when the connection
// was there before the gesture that opened the dialog (Cancel then keeps
// it as it was) and 0 when the gesture made it (Cancel then removes it);
// `pairCount` is the number of connections between its two objects (an
// automatic connection of a pair of two or more opens as Custom, Bottom
// to Top, and Cancel removes it). A dialog closed without a button is
// Cancel. A Custom routing starts from the extend of `defaultConnection`
// (the default connection's).
ConnectionChoice AskConnection(DialogContext ui, const ConnectionRecord& c, const ConnectionRecord& defaultConnection,
                               bool defaultMode, int existing, int pairCount);

}  // namespace orv
