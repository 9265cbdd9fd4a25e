// The SHAPE dialog: the frame style, corners and the inner and outer lines
// of a shape, or of the default shape.
#pragma once

#include "diagram/records.h"
#include "editor/dialogcontext.h"
#include "platform/dialog.h"

namespace orv {


// The controls of the SHAPE dialog.
namespace shape_dialog {
enum : int {
  kIdDelete = 203,
  kInnerFirst = kInnerThin,  // 1140..1180: the five inner line controls
  kOuterFirst = kOuterThin,  // 1190..1230: the five outer line controls
};
}  // namespace shape_dialog

const DialogTemplate& ShapeTemplate();

// What the SHAPE dialog chose: the button that closed it (1 OK, 2 Cancel,
// 203 Delete), whether the shape is to go (Delete, or Cancel on a shape
// just made), and the shape with the choices after OK (as it was otherwise).
struct ShapeChoice {
  int button;
  bool remove;
  ShapeRecord shape;
};

// AskShape: the dialog on a copy of `shape`, the default shape's
// (`isDefault`) or a shape's. `deleteButton` offers Delete (an existing
// shape); on a shape just made (neither flag) Cancel removes it.
ShapeChoice AskShape(DialogContext ui, const ShapeRecord& shape, bool isDefault, bool deleteButton);

}  // namespace orv
