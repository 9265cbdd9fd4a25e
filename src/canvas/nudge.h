// Nudging: the arrow keys move what is picked (an object, a shape, or the
// items of an area) by screen pixels, as a drag would move them, one undo
// step per press or per burst of a held key.
#pragma once

namespace orv {

struct CanvasContext;

// Whether something is picked for the arrow keys to move: an object or a
// shape with its handles, or an area, and no mouse gesture under way.
bool HasNudgeTarget(CanvasContext& cx);

// Moves what is picked by (dx, dy) screen pixels (two page pixels each at
// 50 %); connections follow as after a drag. `repeat`: a key held down,
// whose moves join the undo step its first press began. Nothing moves
// while positions are locked, or when the object would overlap another
// (the status bar says so). Returns whether something moved.
bool NudgeSelection(CanvasContext& cx, int dx, int dy, bool repeat);

// The key was released (or something else happens): the undo step of the
// press or burst ends.
void EndNudge(CanvasContext& cx);

}  // namespace orv
