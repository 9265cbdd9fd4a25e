// The group items, which wait for an area selection, and the end of a
// group selection. Their gray marks are computed with the rest of the
// window's chrome (editor/chrome.h).
#pragma once

#include <vector>

namespace orv {

struct InteractionState;

// The group items: Cut, Clear, Paste, Copy, Template, Align and Space
// Horizontal and Vertical, Size, Refer, Edit Font and the nine Shape
// commands (with the toolbar's Copy, Cut and Paste buttons, grayed with
// them).
const std::vector<int>& GroupItems();

// Ends a group selection: no band, no group, empty selection rectangle
// (and so the group items grayed).
void DropGroupSelection(InteractionState& sel);

}  // namespace orv
