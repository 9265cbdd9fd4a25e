// Edit > Undo and Edit > Redo: the diagram put back one step (or forward
// again), the selection dropped and what changed redrawn.
#pragma once

namespace orv {

struct CanvasContext;

// True when there was a step to undo (redo).
bool UndoChange(CanvasContext& cx);
bool RedoChange(CanvasContext& cx);

}  // namespace orv
