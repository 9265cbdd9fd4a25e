// The TOOLBOXSELECT dialog (Configure ToolBox): puts entries of the object
// library on the toolbox buttons 102 to 112 and writes select.dat on OK.
#pragma once

#include "editor/dialogcontext.h"
#include "editor/resources.h"
#include "platform/dialog.h"

namespace orv {

// The controls of the toolbox selection dialog.
namespace toolbox_select {
enum : int {
  kIdEntries = 801,
  kIdPreview = 802,
};
}  // namespace toolbox_select

const DialogTemplate& ToolboxSelectTemplate();

// What the dialog ended with: OK (1) with the table written, or Cancel (0).
struct ToolboxChoice {
  int result = 0;
  ToolboxTable table;  // after OK: the table as written
};

// The dialog on a copy of `table`. Choosing an entry and then a button puts
// the entry on that button's slot; button 101 (the connection tool) cannot
// be changed. OK writes select.dat from the copy (when that fails, 5250 is
// shown, the old file stays and the dialog stays open) and returns it; the
// caller makes it the toolbox table. Cancel returns nothing.
ToolboxChoice AskToolbox(DialogContext ui, const ToolboxTable& table);

}  // namespace orv
