// The main window's command table: one row per command, from which the
// menus, the accelerators, the toolbar and the actions are made; every
// menu item, toolbar button and accelerator ends here as a command id.
#pragma once

#include <array>
#include <span>

namespace orv {

struct Editor;

// What a command does to the diagram. Those that change it are one undo
// step each; those that only show, store or print it, change the view or
// the libraries, or replace the diagram are not.
enum class Effect : bool { Keeps, Changes };

// A command's toolbar button: its left edge and the string number of its
// normal ("OFF") bitmap's name; the pressed ("ON") name is the number
// before it. No button when x < 0.
struct ToolbarSlot {
  int x = -1;
  int offName = 0;
};

// The status help of the view button: that of the zoom it switches to.
inline constexpr int kHelpOfNextZoom = -1;

struct CommandRow {
  int id;  // the command (editor/commandids.h); 0 for a popup of its own
  // Its menu item: the popups leading to it from the menu bar, "|" between
  // them ("&Edit|&Align"), and its text (mnemonic, and after a tab the
  // keys it names). No menu item without `menu`; a row with a menu and no
  // text is a popup the window fills as it opens.
  const char* menu;
  const char* text;
  bool separatorBefore;  // a separator above its item
  // Its accelerators, as Qt combines key and modifiers (0: none).
  std::array<int, 3> keys;
  ToolbarSlot toolbar;
  Effect effect;
  void (*run)(Editor& ed, int id);  // nullptr: nothing runs
  int help;  // the string number of its status help (0: none)
  // Keys that only stand in for one of `keys` on some keyboards (Ctrl+=
  // for Ctrl++): they run the command but are not shown beside its item.
  std::array<int, 2> standIns{};
};

// Every row, in the order of the menu.
std::span<const CommandRow> CommandRows();
// The row of command `id`, or nullptr.
const CommandRow* FindCommand(int id);

// Runs command `id` from the table: a command that changes the diagram is
// one undo step. Ids the table does not hold do nothing. Afterwards the
// keyboard focus goes to the canvas unless the toolbar text box holds it.
void Command(Editor& ed, int id);

// True when `id` is a command the table runs (its row has a handler).
bool IsConnectedCommand(int id);

// Toggles an option flag (the Options menu's commands and Allow Overlap)
// with its check mark and what follows from it.
void ToggleOption(Editor& ed, int id);


// View > Ruler: shows or removes both rulers, then lays the canvas out
// again.
void ToggleRuler(Editor& ed);

// File > Exit and closing the main window: asks about unsaved changes
// (Yes/No/Cancel). Returns true when the editor ends.
bool ExitEditor(Editor& ed);

// Frees every record, the page bitmap and the edit block, and destroys the
// main window (the end of Exit).
void DestroyEditor(Editor& ed);

// Help > Index and Help > Using Help: the bundled help page in the
// editor's help window, at its top or at `anchor`; 5296 when it cannot be
// read.
void ShowHelpIndex(Editor& ed, const char* anchor = nullptr);

// Configuration > ToolBox: the toolbox selection on a copy of the toolbox
// table, which becomes the table after OK (select.dat written). (The item
// is grayed while the TOOLBOX window shows the table.) Returns 1 after OK,
// 0 after Cancel.
int ConfigureToolbox(Editor& ed);

// File > Dos: starts the user's terminal emulator.
void StartTerminal(Editor& ed);

}  // namespace orv
