// The CONNECTOR dialog (Configure Connector): the connector library's
// entries, added from the pictures of the program directory, edited or
// deleted; connect.dat is written on OK in list order (sorted by name).
#pragma once

#include "editor/dialogcontext.h"
#include "platform/dialog.h"

namespace orv {


const DialogTemplate& ConnectorListTemplate();

// ConfigureConnectors: runs the dialog. When connect.dat cannot be written,
// 5295 is shown, the old file stays and the dialog stays open. Returns 1
// after a successful OK, 0 after Cancel.
int ConfigureConnectors(DialogContext ui);

}  // namespace orv
