// The canvas procedure: the mouse on the canvas turned into editing
// gestures (pick, move, resize, rubber band, area move, place an object,
// connect two objects), a state machine over the canvas input state. It
// sees window messages, never Qt, and draws its feedback on the canvas's
// screen surface only; the diagram changes once, at a release.
#pragma once

#include "platform/dc.h"
#include "platform/types.h"
#include "platform/winmsg.h"

namespace orv {

struct CanvasContext;

// CLIENTWNDPROC for the mouse messages.
void CanvasProc(CanvasContext& cx, const WindowMessage& msg);

// PlaceObject: a new object centred at `at` (canvas pixels) from the armed
// tool (or a copy of the default object), drawn into the page bitmap.
void PlaceObject(CanvasContext& cx, Point at);

// ShowOverlapError: message 5160; the pick and the tool are dropped.
void ShowOverlapError(CanvasContext& cx);

// A Shape command (1800..1880): a new shape of `kind` filling the area
// selection, redrawn at once with the default shape in use, otherwise
// defined in the SHAPE dialog. The selection is dropped afterwards.
void ShapeFromSelection(CanvasContext& cx, int kind);

// Scrolls one line when the pointer is past an edge of the canvas during a
// drag.
void AutoScroll(CanvasContext& cx);

}  // namespace orv
