// Editing a text style through the FONT dialog for the commands that keep
// it (Configuration > Font Default, Edit > Font).
#pragma once

#include "diagram/records.h"

namespace orv {

struct CanvasContext;

// EditTextStyle: the FONT dialog of form `kind` on `style` (AskTextStyle):
// after OK `style` holds the edited style and the diagram counts as
// changed even when no value changed; after Cancel it is as it was.
// Returns 1 after OK, else 0.
int EditTextStyle(CanvasContext& cx, TextStyle& style, int kind);

}  // namespace orv
