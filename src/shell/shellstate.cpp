#include "shell/shellstate.h"

#include <memory>

#include "editor/commandids.h"
#include "editor/editor.h"
#include "editor/status.h"
#include "shell/commands.h"

namespace orv {

ShellState& Shell(Editor& ed) {
  if (!ed.shellState) ed.shellState = std::make_shared<ShellState>();
  return *ed.shellState;
}

void ShowCommandHelp(Editor& ed, int command) {
  if (!Shell(ed).statusBarCreated) return;
  const CommandRow* row = FindCommand(command);
  int help = row ? row->help : 0;
  if (help == kHelpOfNextZoom) {
    const CommandRow* next = FindCommand(ed.view.nViewMode == 1 ? kCmdZoom100 : kCmdZoom50);
    help = next ? next->help : 0;
  }
  ShowHelp(ed, help);
}

}  // namespace orv
