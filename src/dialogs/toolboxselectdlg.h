// The TOOLBOXSELECT dialog (Configure ToolBox): puts entries of the object
// library on the toolbox buttons 102 to 112 and writes select.dat on OK.
#pragma once

#include "platform/dialog.h"

namespace orv {

struct Editor;

// The controls of the toolbox selection dialog.
namespace toolbox_select {
enum : int {
  kIdEntries = 801,
  kIdPreview = 802,
};
}  // namespace toolbox_select

const DialogTemplate& ToolboxSelectTemplate();

// ConfigureToolbox: runs the dialog. Choosing an entry and then a button
// puts the entry on that button's slot; button 101 (the connection tool)
// cannot be changed. OK writes select.dat (when that fails, 5250 is shown,
// the old file stays and the dialog stays open); Cancel puts the whole
// table back. Returns 1 after a successful OK, 0 after Cancel.
int ConfigureToolbox(Editor& ed);

}  // namespace orv
