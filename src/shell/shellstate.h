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

struct ShellState {
  MainWindow* window = nullptr;  // the main window while it exists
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

// The help text of a command in the status bar (its row's help, ShowHelp),
// once the status bar exists; nothing before.
void ShowCommandHelp(Editor& ed, int command);

}  // namespace orv
