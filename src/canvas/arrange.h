// The layout commands of the Edit menu on the selected objects: Align,
// Space, Size and Font for the whole selection; and Center, which moves the
// whole diagram to the middle of the page.
#pragma once

#include "diagram/records.h"
#include "dialogs/sizingdlg.h"

namespace orv {

struct CanvasContext;

// Space and Size move at most this many objects (the first ones in chain
// order); the others stay as they are.
constexpr int kMaxArrangedObjects = 40;

// Each command below ends the same way (unless it says otherwise): tool 0,
// the whole page redrawn, the area dropped (group items grayed), the
// diagram marked changed.

// AlignObjects, mode 0 Vertical (one column: centres on one x) or 1
// Horizontal (one row: centres on one y). The reference is the centre of
// the marker object when there is one, else a running average of the
// selected objects' centres in chain order. The marker is used up.
void AlignObjects(CanvasContext& cx, int mode);

// Edit > Size: the SIZING dialog on the selection; OK sizes the selected
// objects by its two choices. Either way the group items are grayed and
// the group dropped afterwards. Returns the dialog's result (1 OK, 2
// Cancel), 0 without a selection.
int EditSize(CanvasContext& cx);

// SpaceObjects, mode 0 Vertical or 1 Horizontal: the first object touches
// the area's top (left) edge, the others follow with equal gaps, the last
// ending at the opposite edge. Fewer than two objects change nothing (the
// group items are grayed all the same).
void SpaceObjects(CanvasContext& cx, int mode);

// SizeObjects with a width choice (1800..1830) and a height choice
// (1840..1870): to the smallest or largest of the selection around each
// object's centre, or to its text (centred text only). No change twice
// changes nothing.
void SizeObjects(CanvasContext& cx, int widthChoice, int heightChoice);

// ApplyGroupStyle: `style` becomes GroupStyle and the text style of every
// selected object and of every connection whose route meets the area.
void ApplyGroupStyle(CanvasContext& cx, const TextStyle& style);

// CenterDiagram: moves every object and shape so that the objects lying
// wholly on the page are centred on it (as an area move of the whole
// page). Nothing moves when no object lies wholly on the page.
void CenterDiagram(CanvasContext& cx);
// Edit > Center: CenterDiagram, then the whole page redrawn and the diagram
// marked changed.
void EditCenter(CanvasContext& cx);

}  // namespace orv
