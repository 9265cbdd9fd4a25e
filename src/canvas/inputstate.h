// What a mouse gesture on the canvas keeps between window messages: where
// the pointer was, where the gesture started, what feedback is on the
// canvas. The canvas alone reads and writes it; what a press picked is
// the editor's selection (cx.sel).
#pragma once

#include "diagram/records.h"
#include "platform/types.h"

namespace orv {

struct CanvasContext;

struct CanvasInputState {
  i16 xCursor = 0, yCursor = 0;
  i16 xPrevCursor = 0, yPrevCursor = 0;
  i16 xAnchor = 0, yAnchor = 0;
  i16 xDragStart = 0, yDragStart = 0;
  i16 xResizeLast = 0, yResizeLast = 0;
  i16 nHotHandle = 0;     // handle under the pointer, 0..7, or -1
  Rect16 rcBand{};        // device units
  Rect16 rcHandle[8] = {};  // twips
  i16 bOutlineShown = 0;  // the object drag outline is on the canvas
  Rect16 rcOutline{};     // where it was last drawn, twips
  Rect16 rcVGuide{}, rcHGuide{};  // the ruler guides last drawn, device units
  i16 xLineEnd = 0, yLineEnd = 0;  // the connection rubber line's last end, device units
  bool stepOpen = false;  // a gesture's undo step runs from press to release
  bool nudgeStepOpen = false;  // an arrow key's undo step runs from press to release
};

// The editor's gesture state, made at its first use.
CanvasInputState& CanvasInput(CanvasContext& cx);

}  // namespace orv
