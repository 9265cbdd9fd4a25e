// State of the main window's parts that the command code keeps: the menu
// items' gray and check marks, the toolbar buttons' enabled state, and the
// outside services the shell starts (help viewer, terminal), replaceable so
// tests can watch them.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/winmsg.h"

namespace orv {

struct MenuItemState {
  bool grayed = false;
  bool checked = false;
};

struct ShellState {
  // Menu items by command id; toolbar buttons by command id too (only Copy,
  // Cut and Paste are ever disabled).
  std::map<int, MenuItemState> menu;
  std::map<int, bool> buttonDisabled;

  bool statusBarCreated = false;  // the status bar exists (after the logo)
  bool menuOpen = false;          // a menu of the menu bar is open
  bool exitRequested = false;     // Exit destroyed the main window

  // Every command id dispatched, in order (the toolbar's, the menu's and the
  // accelerators' alike).
  std::vector<int> commandTrace;

  // The canvas procedure: receives the canvas's mouse and key messages.
  // Empty until canvas editing is connected.
  std::function<void(const WindowMessage&)> clientProc;

  // Starts a program detached from the editor. Returns false when it could
  // not be started.
  std::function<bool(const std::string& program, const std::vector<std::string>& args)> startProgram;
};

}  // namespace orv
