// The main window's resources as tables, made from the command table's rows
// (shell/commands.h): the menu "MainMenu", the accelerator table "ORVAN"
// and the toolbar row.
#pragma once

#include <string>
#include <vector>

namespace orv {

// One menu item: a command (id > 0), a popup with its items (id 0), or a
// separator (id -1).
struct MenuItemDef {
  int id;
  std::string text;
  std::vector<MenuItemDef> items;
};

// The popup of File > Open Recent, which the window fills with the recent
// diagrams (commands kCmdOpenRecent...) when it opens.
inline constexpr const char* kOpenRecentMenu = "Open &Recent";

// "MainMenu": the popups of the menu bar, left to right.
const std::vector<MenuItemDef>& MainMenu();
// Every command item of the menu, depth first.
std::vector<const MenuItemDef*> MenuCommands();
// The item of a command id, or nullptr.
const MenuItemDef* FindMenuItem(int id);

// One accelerator: a key with its modifiers, as Qt combines them
// (Qt::CTRL | Qt::Key_N), and the command it sends.
struct AcceleratorDef {
  int key;
  int id;
  // Shown beside its menu item; false for a key that only stands in for
  // another on some keyboards (Ctrl+= for Ctrl++).
  bool shown = true;
};
// "ORVAN", and after its keys the desktop's standard keys it leaves free
// (Ctrl+C Copy, Ctrl+Q Exit, ...).
const std::vector<AcceleratorDef>& Accelerators();

// What a menu item shows: its text, with the keys of the accelerator table
// that its text does not name added after them ("C&ut\tShift+Del, Ctrl+X").
std::string MenuItemText(const MenuItemDef& item);

// A command's name as its menu item reads, without the mnemonic, the dots
// and the key ("Save" for File > Save), and its tool tip: the name with the keys
// of the accelerator table ("Save (F3, Ctrl+S)").
std::string CommandName(int id);
std::string CommandToolTip(int id);

// One toolbar button: left edge, command, string numbers of its normal
// ("OFF") bitmap name; the pressed ("ON") name is the number before it.
// Left to right.
struct ToolbarButtonDef {
  int x;
  int id;
  int offName;
};
const std::vector<ToolbarButtonDef>& ToolbarButtons();
constexpr int kToolbarHeight = 25;
constexpr int kToolbarButtonWidth = 35;
constexpr int kTextBoxId = 6000;
constexpr int kTextBoxX = 456;
constexpr int kTextBoxWidth = 200;

}  // namespace orv
