// The items an area command acts on: those whose rectangles, in canvas
// device units at the current zoom and scroll position, meet the selected
// area (rcSelection) with a non-empty intersection.
#pragma once

#include <vector>

#include "diagram/records.h"

namespace orv {

struct CanvasContext;

// Objects by their pictureRect, in chain order.
std::vector<Handle> SelectedObjects(CanvasContext& cx);
// Shapes by their rect, in chain order.
std::vector<Handle> SelectedShapes(CanvasContext& cx);
// Connections by their workBox, in chain order.
std::vector<Handle> SelectedConnections(CanvasContext& cx);

}  // namespace orv
