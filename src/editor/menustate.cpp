#include "editor/menustate.h"

#include "editor/commandids.h"
#include "editor/editor.h"

namespace orv {

namespace {

void Changed(Editor& ed, int id) { ed.Host().MenuChanged(id); }

}  // namespace

void EnableMenuItem(Editor& ed, int id, bool enabled) {
  MenuItemState& s = ed.marks.menu[id];
  if (s.grayed == !enabled) return;
  s.grayed = !enabled;
  Changed(ed, id);
}

void CheckMenuItem(Editor& ed, int id, bool checked) {
  MenuItemState& s = ed.marks.menu[id];
  if (s.checked == checked) return;
  s.checked = checked;
  Changed(ed, id);
}

bool IsMenuItemGrayed(const Editor& ed, int id) {
  auto it = ed.marks.menu.find(id);
  return it != ed.marks.menu.end() && it->second.grayed;
}

bool IsMenuItemChecked(const Editor& ed, int id) {
  auto it = ed.marks.menu.find(id);
  return it != ed.marks.menu.end() && it->second.checked;
}

void EnableToolbarButton(Editor& ed, int id, bool enabled) {
  bool& disabled = ed.marks.buttonDisabled[id];
  if (disabled == !enabled) return;
  disabled = !enabled;
  Changed(ed, id);
}

bool IsToolbarButtonEnabled(const Editor& ed, int id) {
  auto it = ed.marks.buttonDisabled.find(id);
  return it == ed.marks.buttonDisabled.end() || !it->second;
}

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

void UpdateGroupItems(Editor& ed, bool gray) {
  for (int id : GroupItems()) EnableMenuItem(ed, id, !gray);
  for (int id : {kCmdCopy, kCmdCut, kCmdPaste}) EnableToolbarButton(ed, id, !gray);
}

void DropGroupSelection(Editor& ed) {
  ed.sel.bBandShown = 0;
  ed.sel.bGroupSelected = 0;
  ed.sel.rcSelection = Rect16{};
  UpdateGroupItems(ed, true);
}

void UpdateUndoItems(Editor& ed) {
  EnableMenuItem(ed, kCmdUndo, ed.history.CanUndo());
  EnableMenuItem(ed, kCmdRedo, ed.history.CanRedo());
}

void SyncOptionMenu(Editor& ed) {
  const DefaultDefinition& d = ed.DefaultDef;
  CheckMenuItem(ed, kCmdUseDefaultConnection, d.bUseDefaultConnection != 0);
  CheckMenuItem(ed, kCmdUseDefaultObject, d.bUseDefaultObject != 0);
  CheckMenuItem(ed, kCmdUseDefaultShape, d.bUseDefaultShape != 0);
  CheckMenuItem(ed, kCmdTransparentText, d.bTransparentText != 0);
  CheckMenuItem(ed, kCmdLockPosition, d.bLockPosition != 0);
  CheckMenuItem(ed, kCmdAllowOverlap, d.bAllowOverlap != 0);
  CheckMenuItem(ed, kCmdShowConnection, d.bShowConnection != 0);
  EnableMenuItem(ed, kCmdToolBox, d.bUseDefaultObject == 0);
}

}  // namespace orv
