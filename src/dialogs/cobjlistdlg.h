// The COBJLST dialog (Configure Object): the object library's entries,
// added from the pictures of the program directory, edited, deleted or
// reset from objdef.dat; object.dat is written on OK.
#pragma once

#include "editor/dialogcontext.h"
#include "platform/dialog.h"

namespace orv {


// The object list's Reset button (its other controls are library_list's).
namespace object_library {
enum : int {
  kIdReset = 1330,
};
}  // namespace object_library

const DialogTemplate& ConfigureObjectTemplate();

// ConfigureObjects: runs the dialog. On OK the list is written to
// object.dat in list order (sorted by name); when that fails, 5140 is
// shown, the old file stays and the dialog stays open. Returns 1 after a
// successful OK, 0 after Cancel.
int ConfigureObjects(DialogContext ui);

}  // namespace orv
