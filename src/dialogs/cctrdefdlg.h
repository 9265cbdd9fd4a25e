// The CCTRDEF dialog (Configure Connector Definition): one entry of the
// connector library, its name, category and picture size.
#pragma once

#include "diagram/records.h"
#include "editor/dialogcontext.h"
#include "platform/dialog.h"

namespace orv {


const DialogTemplate& ConnectorDefinitionTemplate();

// Runs the dialog on `entry`, in place. OK stores the name and category at
// once, and the sizes once both are numbers from 5 to 30 and equal (8000,
// 8001 or 5291 otherwise, and the dialog stays). Returns 1 after OK, 0
// after Cancel (a name and category stored by a refused OK stay).
int EditConnectorEntry(DialogContext ui, ConnectorEntry& entry);

}  // namespace orv
