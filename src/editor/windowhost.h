// What the editor's code asks of the main window and its children: the one
// seam between the editor's state and the real windows. Commands, drawing,
// opening and saving change the state and then tell the host, which shows
// the change. An editor without a window (the command-line tools, most
// tests) keeps the default host, which does nothing.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

class QImage;

namespace orv {

class WindowHost {
 public:
  virtual ~WindowHost() = default;

  // The title (ed.doc.title) changed.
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

  // The canvas's screen surface: a QImage of its client size that window
  // contexts draw into and that the canvas shows. nullptr before the canvas
  // exists.
  virtual QImage* CanvasSurface() { return nullptr; }
  // The surface's pixels each way per canvas pixel: the screen's ratio
  // where the canvas draws at it, else 1.
  virtual double CanvasPixelRatio() const { return 1.0; }
  // Marks a rectangle of the canvas (device pixels; nullptr = all of it) to
  // be repainted from the page bitmap. With erase, the area is cleared to
  // the background first.
  virtual void InvalidateCanvas(const Rect16* /*rect*/, bool /*erase*/) {}
  // The page bitmap was drawn again within `areas` (twips, y up): the
  // canvas is to show those parts again. By default all of it is marked.
  virtual void PageAreasDrawn(const std::vector<Rect16>& /*areas*/) { InvalidateCanvas(nullptr, false); }
  // Repaints the invalid area of the canvas at once.
  virtual void UpdateCanvas() {}
  // Erases feedback drawn on the canvas within `rect` (device pixels): the
  // area is repainted at once from what the canvas shows, nothing of the
  // diagram having changed there.
  virtual void RestoreCanvas(const Rect16& rect) {
    InvalidateCanvas(&rect, false);
    UpdateCanvas();
  }
  // The most room the canvas may take in the main window (pixels); false
  // without a window.
  virtual bool CanvasRoom(int* /*width*/, int* /*height*/) const { return false; }
  // The scroll position changed: the canvas is to show the page from there.
  virtual void CanvasScrolled() { InvalidateCanvas(nullptr, false); }
  // The surface was drawn on directly (drag feedback): show it.
  virtual void SurfaceDrawn() {}
  // Shows the canvas's scroll bars as ViewState says (range and position).
  virtual void ScrollBarsChanged() {}
  // Shows `cursor` over the canvas.
  enum class Cursor { Arrow, Hand, SizeNWSE, SizeNESW, SizeNS, SizeWE };
  virtual void SetCanvasCursor(Cursor /*cursor*/) {}
  // Mouse capture: while set, the canvas gets every mouse message, also
  // from outside its window.
  virtual void CaptureMouse(bool /*on*/) {}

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
