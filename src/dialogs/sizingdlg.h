// The SIZING dialog ("Objects Sizing") of Edit > Size: one width and one
// height choice for the selected objects.
#pragma once

#include "editor/dialogcontext.h"
#include "platform/dialog.h"

namespace orv {


// Sizing choices: the ids of the SIZING dialog's radio buttons.
enum SizingChoice : int {
  kSizeWidthKeep = 1800,
  kSizeWidthSmallest = 1810,
  kSizeWidthLargest = 1820,
  kSizeWidthFitText = 1830,
  kSizeHeightKeep = 1840,
  kSizeHeightSmallest = 1850,
  kSizeHeightLargest = 1860,
  kSizeHeightFitText = 1870,
};

const DialogTemplate& SizingTemplate();

// The dialog: its result (1 OK, 2 Cancel) and, after OK, the width and
// height choices in `*width` and `*height`.
int AskSize(DialogContext ui, SizingChoice* width, SizingChoice* height);

}  // namespace orv
