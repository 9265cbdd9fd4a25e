// The items an area command acts on: those whose rectangles, in canvas
// device units at the current zoom and scroll position, meet the selected
// area (rcSelection) with a non-empty intersection.
#pragma once

#include <vector>

#include "diagram/records.h"

namespace orv {

struct Editor;

// Objects by their pictureRect, in chain order.
std::vector<Handle> SelectedObjects(Editor& ed);
// Shapes by their rect, in chain order.
std::vector<Handle> SelectedShapes(Editor& ed);
// Connections by their workBox, in chain order.
std::vector<Handle> SelectedConnections(Editor& ed);

// A page rectangle (twips) in canvas device units, normalised.
Rect16 CanvasRect(Editor& ed, const Rect16& twips);
// A canvas device rectangle in twips (top above bottom).
Rect16 PageRect(Editor& ed, const Rect16& device);

}  // namespace orv
