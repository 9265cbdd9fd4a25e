// Moving and resizing: the outlines drawn on the canvas while an object, a
// shape or an area is dragged, the handles that follow a resize, and the
// change written to the records when the button is released.
#pragma once

namespace orv {

struct Editor;
class WindowDC;

// Feedback, one pointer step each. Nothing here changes a record.
void ObjectDragOutline(Editor& ed, WindowDC& w);
void ShapeDragOutline(Editor& ed, WindowDC& w);
void AreaDragOutline(Editor& ed, WindowDC& w);
void ResizeStep(Editor& ed, WindowDC& w, bool shift);
// The red dotted guides from the rulers to the pointer (bRulerGuide).
void DrawRulerGuides(Editor& ed, WindowDC& w);

// Release. Each sets rcUpdate (twips) to what must be redrawn; the caller
// redraws, except FinishResize, which redraws itself.
void FinishObjectMove(Editor& ed);
void FinishShapeMove(Editor& ed);
void FinishAreaMove(Editor& ed);
void FinishResize(Editor& ed, WindowDC& w);

}  // namespace orv
