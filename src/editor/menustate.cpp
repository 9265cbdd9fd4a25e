/*
 * Lists the commands that need an area selection and resets the fields that hold one.
 */
#include "editor/menustate.h"

#include "editor/commandids.h"
#include "editor/editor.h"

namespace orv {

// The list is built on the first call and the same object is returned from then on, so a caller
// may keep the reference.
const std::vector<int>& GroupItems() {
  static const std::vector<int> items = {
      kCmdCut,           kCmdClear,          kCmdPaste,          kCmdCopy,
      kCmdTemplate,      kCmdAlignHorizontal, kCmdAlignVertical, kCmdSpaceHorizontal,
      kCmdSpaceVertical, kCmdSize,           kCmdRefer,          kCmdGroupFont,
      kCmdShapeRectangle, kCmdShapeEllipse,  kCmdShapeDiamond,   kCmdShapeHexagon,
      kCmdShapeOctagon,  kCmdShapeTriangleUp, kCmdShapeTriangleDown, kCmdShapeTriangleLeft,
      kCmdShapeTriangleRight};
  return items;
}

void DropGroupSelection(InteractionState& sel) {
  sel.bBandShown = 0;
  sel.bGroupSelected = 0;
  sel.rcSelection = Rect16{};
}

}  // namespace orv
