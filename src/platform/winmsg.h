// Mouse and key messages as the canvas procedure receives them: the
// window's Qt events translated into the messages of the original program,
// with device coordinates in the canvas's client area.
#pragma once

namespace orv {

enum : int {
  WM_KEYDOWN = 0x0100,
  WM_MOUSEMOVE = 0x0200,
  WM_LBUTTONDOWN = 0x0201,
  WM_LBUTTONUP = 0x0202,
  WM_LBUTTONDBLCLK = 0x0203,
  WM_RBUTTONDOWN = 0x0204,
  WM_RBUTTONUP = 0x0205,
  WM_RBUTTONDBLCLK = 0x0206,
};

// Key state flags of mouse messages.
enum : unsigned {
  MK_LBUTTON = 0x0001,
  MK_RBUTTON = 0x0002,
  MK_SHIFT = 0x0004,
  MK_CONTROL = 0x0008,
};

// Virtual keys of WM_KEYDOWN: the navigation keys.
enum : int {
  VK_PRIOR = 0x21,
  VK_NEXT = 0x22,
  VK_END = 0x23,
  VK_HOME = 0x24,
  VK_LEFT = 0x25,
  VK_UP = 0x26,
  VK_RIGHT = 0x27,
  VK_DOWN = 0x28,
};

struct WindowMessage {
  int message = 0;
  unsigned wParam = 0;  // MK_ flags, or the virtual key of WM_KEYDOWN
  int x = 0, y = 0;     // device pixels in the client area
};

}  // namespace orv
