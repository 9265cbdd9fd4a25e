// What the editor's code asks of the main window besides the canvas (the
// canvas port, editor/canvasport.h): the title, the page bitmap made anew,
// the layout of the canvas and the rulers, the TOOLBOX window, the wait
// cursor, the canvas's input while a copy prints, the keyboard focus and
// the clipboard. Commands, opening and saving change the state and then
// tell the window, which shows the change. An editor without a window (the
// command-line tools, most tests) keeps the default host, which does
// nothing. The menus, the toolbar, the status bar and the text box are not
// told: the shell computes them from the state (editor/chrome.h).
#pragma once

#include <string>
#include <vector>

#include "editor/canvasport.h"
#include "platform/types.h"

class QImage;

namespace orv {

class WindowHost : public CanvasPort {
 public:
  // The document's title (doc.title) changed.
  virtual void TitleChanged() {}

  // The page bitmap was made anew (a diagram was opened or started): lay
  // the canvas out, set the scroll ranges, repaint it with erasing.
  virtual void PageChanged() {}
  // Places the canvas and the rulers for the current zoom, scroll position
  // and page size, and the status bar; sets the scroll ranges.
  virtual void LayoutCanvas() {}
  virtual void InvalidateRulers() {}
  // Creates or destroys the modeless TOOLBOX window.
  virtual void ShowToolbox(bool /*on*/) {}

  // Shows the wait cursor while `on`.
  virtual void WaitCursor(bool /*on*/) {}
  // Lets the canvas take mouse and keyboard input, or not (while a copy
  // prints).
  virtual void EnableCanvas(bool /*on*/) {}

  // Moves the keyboard focus to the canvas also from the toolbar text box,
  // which writes its text back into the selected object on losing it.
  virtual void ReturnFocusToCanvas() {}
  // Puts `image` on the system clipboard, for other programs to paste, and
  // beside it `blockRecords` (when not empty): the edit block's records in
  // the format of our own, for another editor to paste. False when the
  // clipboard did not take it.
  virtual bool PutImageOnClipboard(const QImage& /*image*/, const std::string& /*blockRecords*/) { return false; }
  // The records of a block on the clipboard, when Paste should take them
  // rather than the edit block: the edit block is empty, or the clipboard
  // changed (another editor copied) since the edit block was last filled.
  virtual bool ClipboardBlock(std::string* /*records*/) { return false; }
};

}  // namespace orv
