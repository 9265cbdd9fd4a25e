// State of the main window's parts that only the shell keeps: the main
// window itself, whether the status bar exists and a menu is open, whether
// Exit ended the window, the canvas procedure the canvas window hands its
// messages to, and the outside services the shell starts (help viewer,
// terminal), replaceable so tests can watch them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/winmsg.h"

namespace orv {

struct Editor;
class MainWindow;

// The status bar's text, and the text kept while a menu is open (or under
// the help of a highlighted command) to come back afterwards.
struct StatusState {
  std::string szStatusText;
  std::string szStatusSaved;
};

struct ShellState {
  MainWindow* window = nullptr;  // the main window while it exists
  StatusState status;
  bool statusBarCreated = false;  // the status bar exists (after the logo)
  bool menuOpen = false;          // a menu of the menu bar is open
  bool exitRequested = false;     // Exit destroyed the main window

  // Called with every command id dispatched, before it runs (the toolbar's,
  // the menu's and the accelerators' alike); empty unless a test watches.
  std::function<void(int id)> onCommand;

  // The canvas procedure: receives the canvas's mouse and key messages.
  // Empty until canvas editing is connected.
  std::function<void(const WindowMessage&)> clientProc;

  // File > Open Recent: the diagrams opened or saved last, newest first
  // (what the main window remembers between runs), and taking one off
  // the list.
  std::vector<std::string> recentFiles;
  std::function<void(const std::string& path)> forgetRecentFile;

  // Starts a program detached from the editor. Returns false when it could
  // not be started.
  std::function<bool(const std::string& program, const std::vector<std::string>& args)> startProgram;
};

// The shell's state of `ed`, made at its first use. The editor keeps it
// without looking into it.
ShellState& Shell(Editor& ed);

// The main window shows the chrome as the editor's state now computes it
// (MainWindow::ApplyChrome), for changes made outside a command or a
// canvas message; nothing without a window.
void ShowChrome(Editor& ed);

// Sets the status bar's text (at most 127 characters); the bar is
// repainted only when the text changed.
void SetStatusText(Editor& ed, const std::string& text);
// The options summary in the status bar at once (a toolbar button let go,
// the status bar made).
void ShowStatusSummary(Editor& ed);
// The help text of a command, string `helpString` of the string table. A
// command without a help text (0) puts back the text kept when the menu
// opened.
void ShowHelp(Editor& ed, int helpString);
// A menu of the menu bar opened: keep the status text. Closing it without a
// help text highlighted shows the kept text again (ShowHelp(ed, 0)).
void MenuOpened(Editor& ed);
void MenuClosed(Editor& ed);

// A text entry refused character `c`, which a diagram cannot store: "The
// character U+2192 cannot be stored in a diagram".
void ShowRefusedCharacter(Editor& ed, char32_t c);

// The help text of a command in the status bar (its row's help, ShowHelp),
// once the status bar exists; nothing before.
void ShowCommandHelp(Editor& ed, int command);

}  // namespace orv
