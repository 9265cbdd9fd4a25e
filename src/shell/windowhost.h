// What the editor's code asks of the main window and its children. The
// command code, the status texts and the file commands change the editor's
// state and then tell the window host, which shows the change. An editor
// without a window (the command-line tools, most tests) has none.
#pragma once

#include "diagram/records.h"

class QImage;

namespace orv {

class WindowHost {
 public:
  virtual ~WindowHost() = default;

  // The main window as a QWidget*, the parent of modal dialogs.
  virtual void* MainWidget() = 0;

  // The title (ed.doc.title) changed.
  virtual void TitleChanged() = 0;
  // The gray or check state of menu item or toolbar button `id` changed.
  virtual void MenuChanged(int id) = 0;
  // The status text changed: repaint the status bar.
  virtual void StatusChanged() = 0;

  // True once the canvas window exists (after the logo has gone).
  virtual bool HasCanvas() const = 0;
  // Layout canvas: places the canvas and the rulers for the current zoom,
  // scroll position and page size, and the status bar; sets the scroll
  // ranges.
  virtual void LayoutCanvas() = 0;
  // Creates or destroys the rulers to match bRuler.
  virtual void ShowRulers(bool on) = 0;
  virtual void InvalidateRulers() = 0;

  // The canvas's screen surface: a QImage of its client size that window
  // contexts draw into and that the canvas shows. nullptr before the canvas
  // exists.
  virtual QImage* CanvasSurface() = 0;
  // Marks a rectangle of the canvas (device pixels; nullptr = all of it) to
  // be repainted from the page bitmap. With erase, the area is cleared to
  // the background first.
  virtual void InvalidateCanvas(const Rect16* rect, bool erase) = 0;
  // Repaints the invalid area of the canvas at once.
  virtual void UpdateCanvas() = 0;
  // Shows the canvas's scroll bars as ViewState says (range and position).
  virtual void ScrollBarsChanged() = 0;
  // Gives the keyboard focus to the canvas, unless the toolbar text box
  // holds it.
  virtual void FocusCanvas() = 0;

  // The toolbar text box: enables it with `text` and the focus, or empties
  // and disables it.
  virtual void EditSelectedText(const char* text) = 0;
  virtual void DisableTextBox() = 0;
  virtual bool TextBoxHasFocus() const = 0;

  // Shows the wait cursor while `on`.
  virtual void WaitCursor(bool on) = 0;

  // Destroys the main window (the end of Exit).
  virtual void Destroy() = 0;
};

}  // namespace orv
