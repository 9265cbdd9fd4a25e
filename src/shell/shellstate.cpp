/*
 * Puts text into the status bar and keeps the shell's state attached to an editor. Texts go
 * through SetStatusText, which tells the window of changes; without a window only the state
 * changes. MenuOpened has to keep the text before ShowHelp replaces it, as that copy is what comes
 * back when there is no help to show.
 */
#include "shell/shellstate.h"

#include <cstdio>
#include <memory>

#include "editor/commandids.h"
#include "editor/editor.h"
#include "editor/status.h"
#include "editor/strings.h"
#include "shell/commands.h"
#include "shell/mainwindow.h"

namespace orv {

ShellState& Shell(Editor& ed) {
  if (!ed.shellState) ed.shellState = std::make_shared<ShellState>();
  return *ed.shellState;
}

void ShowChrome(Editor& ed) {
  if (MainWindow* w = Shell(ed).window) w->ApplyChrome();
}

void SetStatusText(Editor& ed, const std::string& text) {
  StatusState& status = Shell(ed).status;
  // Cut before comparing, so texts that differ only past the limit count as unchanged.
  std::string t = text.substr(0, kStatusTextMax);
  if (t == status.szStatusText) return;
  status.szStatusText = t;
  if (MainWindow* w = Shell(ed).window) w->StatusChanged();
}

void ShowStatusSummary(Editor& ed) { SetStatusText(ed, OptionsSummary(ed.doc.DefaultDef)); }

void ShowHelp(Editor& ed, int helpString) {
  const char* text = helpString > 0 ? LoadStringText(helpString) : nullptr;
  SetStatusText(ed, text ? std::string(text) : Shell(ed).status.szStatusSaved);
  if (MainWindow* w = Shell(ed).window) w->StatusChanged();
}

void MenuOpened(Editor& ed) { Shell(ed).status.szStatusSaved = Shell(ed).status.szStatusText; }

void MenuClosed(Editor& ed) { ShowHelp(ed, 0); }

void ShowRefusedCharacter(Editor& ed, char32_t c) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
  SetStatusText(ed, std::string("The character ") + code + " cannot be stored in a diagram");
}

void ShowCommandHelp(Editor& ed, int command) {
  if (!Shell(ed).statusBarCreated) return;
  const CommandRow* row = FindCommand(command);
  int help = row ? row->help : 0;
  // This row's help depends on the view: in mode 1 it is that of the 100 % command, otherwise that
  // of the 50 % one.
  if (help == kHelpOfNextZoom) {
    const CommandRow* next = FindCommand(ed.view.nViewMode == 1 ? kCmdZoom100 : kCmdZoom50);
    help = next ? next->help : 0;
  }
  ShowHelp(ed, help);
}

}  // namespace orv
