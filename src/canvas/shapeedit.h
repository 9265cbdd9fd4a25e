// Editing a shape's frame, or the default shape's, through the SHAPE
// dialog: the dialog chooses, this applies the choice and redraws.
#pragma once

namespace orv {

struct CanvasContext;

// EditShape: the SHAPE dialog on the default shape (`isDefault`), or on
// hSelShape. OK stores the choices; Cancel leaves the record as it was,
// except on a shape just made (neither flag), where Cancel removes it as
// Delete does. `deleteButton` offers Delete (an existing shape). For a
// shape, its area is redrawn afterwards (with a margin after OK, for the
// shadow and the wider lines) and the diagram is changed. Returns the
// button that closed the dialog (1 OK, 2 Cancel, 203 Delete).
int EditShape(CanvasContext& cx, bool isDefault, bool deleteButton);

}  // namespace orv
