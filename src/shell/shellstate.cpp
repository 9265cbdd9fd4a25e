/*
 * Makes the shell's state on first request and holds back command help until the status bar
 * exists.
 */
#include "shell/shellstate.h"

#include <memory>

#include "editor/editor.h"
#include "editor/status.h"

namespace orv {

ShellState& Shell(Editor& ed) {
  if (!ed.shellState) ed.shellState = std::make_shared<ShellState>();
  return *ed.shellState;
}

void ShowCommandHelp(Editor& ed, int command) {
  if (Shell(ed).statusBarCreated) ShowHelp(ed, command);
}

}  // namespace orv
