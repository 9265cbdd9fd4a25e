// Moving and resizing: the outlines drawn on the canvas while an object, a
// shape or an area is dragged, the handles that follow a resize, and the
// change written to the records when the button is released.
#pragma once

#include "platform/dc.h"

namespace orv {

struct CanvasContext;
class WindowDC;

// Feedback, one pointer step each. Nothing here changes a record.
void ObjectDragOutline(CanvasContext& cx, WindowDC& w);
void ShapeDragOutline(CanvasContext& cx, WindowDC& w);
void AreaDragOutline(CanvasContext& cx, WindowDC& w);
void ResizeStep(CanvasContext& cx, WindowDC& w, bool shift);
// The red dotted guides from the rulers to the pointer (bRulerGuide).
void DrawRulerGuides(CanvasContext& cx, WindowDC& w);

// Release. Each sets rcUpdate (twips) to what must be redrawn; the caller
// redraws, except FinishResize, which redraws itself.
void FinishObjectMove(CanvasContext& cx);
void FinishShapeMove(CanvasContext& cx);
void FinishAreaMove(CanvasContext& cx);
// Moves the objects and shapes the area band (in canvas pixels) meets by
// `d` twips, their old and new places (a shape's new one grown by
// `shapeMarginAfter` twips) and the objects' connections making the update
// area. Whether anything moved.
bool MoveAreaItems(CanvasContext& cx, Point d, int shapeMarginAfter);
void FinishResize(CanvasContext& cx, WindowDC& w);

}  // namespace orv
