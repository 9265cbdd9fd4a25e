// The SIZING dialog ("Objects Sizing") of Edit > Size: one width and one
// height choice for the selected objects.
#pragma once

#include "platform/dialog.h"

namespace orv {

struct Editor;

const DialogTemplate& SizingTemplate();

// Edit > Size: the dialog on the selection; OK sizes the selected objects
// by the two choices. Either way the group items are grayed and the group
// dropped afterwards. Returns the dialog's result (1 OK, 2 Cancel), 0
// without a selection.
int EditSize(Editor& ed);

}  // namespace orv
