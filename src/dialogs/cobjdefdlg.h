// The COBJDEF dialog (Configure Object Definition): one entry of the
// object library, its name, category and picture size.
#pragma once

#include "diagram/records.h"
#include "editor/dialogcontext.h"
#include "platform/dialog.h"

namespace orv {


const DialogTemplate& ObjectDefinitionTemplate();

// EditLibraryEntry: runs the dialog on `entry`, in place. OK stores the
// name and category at once and the sizes once both are numbers from 5 to
// 196 (8000 or 8001 otherwise, and the dialog stays). Returns 1 after OK,
// 0 after Cancel (a name and category stored by a refused OK stay).
int EditLibraryEntry(DialogContext ui, LibraryEntry& entry);

}  // namespace orv
