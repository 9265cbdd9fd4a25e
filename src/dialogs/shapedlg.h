// The SHAPE dialog: the frame style, corners and the inner and outer lines
// of a shape, or of the default shape.
#pragma once

#include "diagram/records.h"
#include "platform/dialog.h"

namespace orv {

struct Editor;

// The controls of the SHAPE dialog.
namespace shape_dialog {
enum : int {
  kIdDelete = 203,
  kInnerFirst = kInnerThin,  // 1140..1180: the five inner line controls
  kOuterFirst = kOuterThin,  // 1190..1230: the five outer line controls
};
}  // namespace shape_dialog

const DialogTemplate& ShapeTemplate();

// EditShape: the dialog on the default shape (`isDefault`), or on hSelShape.
// Every choice goes into the record at once; Cancel puts the record back as
// it was, except on a shape just made (neither flag), where Cancel removes
// it as Delete does. `deleteButton` offers Delete (an existing shape). For a
// shape, its area is redrawn afterwards and the diagram is changed. Returns
// the button that closed the dialog (1 OK, 2 Cancel, 203 Delete).
int EditShape(Editor& ed, bool isDefault, bool deleteButton);

}  // namespace orv
