// The menu items' gray and check marks and the toolbar buttons' enabled
// state, as the command code sets them; the main window shows them.
#pragma once

#include <map>

namespace orv {

struct MenuItemState {
  bool grayed = false;
  bool checked = false;
};

struct MenuMarks {
  // Menu items by command id; toolbar buttons by command id too (only Copy,
  // Cut and Paste are ever disabled).
  std::map<int, MenuItemState> menu;
  std::map<int, bool> buttonDisabled;
};

}  // namespace orv
