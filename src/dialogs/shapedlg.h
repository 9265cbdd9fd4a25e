// The SHAPE dialog: the frame style, corners and the inner and outer lines
// of a shape, or of the default shape.
#pragma once

#include "platform/dialog.h"

namespace orv {

struct Editor;

const DialogTemplate& ShapeTemplate();

// EditShape: the dialog on the default shape (`isDefault`), or on hSelShape.
// Every choice goes into the record at once; Cancel puts the record back as
// it was, except on a shape just made (neither flag), where Cancel removes
// it as Delete does. `deleteButton` offers Delete (an existing shape). For a
// shape, its area is redrawn afterwards and the diagram is changed. Returns
// the button that closed the dialog (1 OK, 2 Cancel, 203 Delete).
int EditShape(Editor& ed, bool isDefault, bool deleteButton);

}  // namespace orv
