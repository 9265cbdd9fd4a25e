// The gray and check marks of the menu items and toolbar buttons, kept in
// the editor and shown by the main window when there is one; and the rules
// that set them as the selection and the options change.
#pragma once

#include <vector>

namespace orv {

struct Editor;

// Menu item state. Changes are shown by the main window when there is one.
void EnableMenuItem(Editor& ed, int id, bool enabled);
void CheckMenuItem(Editor& ed, int id, bool checked);
bool IsMenuItemGrayed(const Editor& ed, int id);
bool IsMenuItemChecked(const Editor& ed, int id);
void EnableToolbarButton(Editor& ed, int id, bool enabled);
bool IsToolbarButtonEnabled(const Editor& ed, int id);

// The group items: Cut, Clear, Paste, Copy, Template, Align and Space
// Horizontal and Vertical, Size, Refer, Edit Font and the nine Shape
// commands, with the toolbar's Copy, Cut and Paste buttons.
const std::vector<int>& GroupItems();
void UpdateGroupItems(Editor& ed, bool gray);
// Ends a group selection: no band, no group, empty selection rectangle,
// group items grayed.
void DropGroupSelection(Editor& ed);

// Grays or enables Edit > Undo and Edit > Redo as the history stands.
void UpdateUndoItems(Editor& ed);

// Check marks of the option commands from the DefaultDefinition's flags,
// and the ToolBox item grayed while the default object is used. Run at
// start and after Open.
void SyncOptionMenu(Editor& ed);

}  // namespace orv
