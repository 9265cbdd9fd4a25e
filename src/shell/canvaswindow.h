// The canvas window: the page bitmap shown through a screen surface, with
// its scroll bars; mouse and keys reach the canvas procedure as messages.
#pragma once

#include <QImage>
#include <QPoint>
#include <QWidget>
#include <optional>
#include <vector>

#include "shell/screensurface.h"
#include "platform/types.h"
#include "platform/winmsg.h"
#include "shell/layout.h"

class QKeyEvent;
class QScrollBar;
class QTimer;

namespace orv {

struct Editor;

// The arrow keys on what is picked: Left, Right, Up and Down move it one
// screen pixel, ten with Shift, also with Alt (which the text box leaves
// to them). False when the key is no arrow or nothing is picked (the key
// then does what it did). A release ends the step of a press or a burst.
bool NudgeByKey(Editor& ed, const QKeyEvent* e);
bool NudgeKeyReleased(Editor& ed, const QKeyEvent* e);

// The canvas window ("OrvanClient"): the part of the page bitmap at the
// scroll position, shown through its screen surface, with its scroll bars.
class CanvasWindow : public QWidget {
 public:
  CanvasWindow(Editor& ed, QWidget* parent);

  // The screen surface: a QImage of the client size. Window contexts draw
  // into it; invalidated areas are repainted into it from the page bitmap.
  QImage* Surface() { return surface_.Image(); }
  double SurfaceRatio() const { return surface_.Ratio(); }
  // Marks an area (device pixels; nullptr = all) for repainting.
  void Invalidate(const Rect16* rect, bool erase);
  // Repaints an area from what the canvas shows (feedback erased), now.
  void Restore(const Rect16& rect);
  // The scroll position changed; the page bitmap was drawn within `areas`.
  void Scrolled();
  void PageAreasDrawn(const std::vector<Rect16>& areas);
  // Repaints the marked area into the surface now and shows it.
  void Flush();
  // Shows the surface as it is (after drawing into it directly).
  void ShowSurface() { update(ClientPart(nullptr)); }

  // Places the window and its scroll bars as the layout says.
  void Place(const LayoutResult& layout);
  // Shows the scroll bars' ranges and positions from the editor's state.
  void SyncScrollBars();
  QScrollBar* HorizontalBar() const { return hBar_; }
  Editor& editor() const { return ed_; }
  QScrollBar* VerticalBar() const { return vBar_; }

  // Hands the canvas procedure a right click held back for a possible
  // double click (see rightHeld_), now.
  void DeliverHeldClick();

 protected:
  bool event(QEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  // The wheel scrolls down the page, with Shift across it, with Ctrl it
  // zooms about the point under the mouse; a touchpad's pixel steps
  // scroll by as many pixels.
  void wheelEvent(QWheelEvent* e) override;

 private:
  // The part of the client area (all of it for nullptr) a device rectangle
  // of the surface covers.
  QRect ClientPart(const Rect16* rect) const;

  void OnBarAction(int bar, int action);
  void Send(int message, QMouseEvent* e);
  void Send(const WindowMessage& m);
  static WindowMessage MessageOf(int message, QMouseEvent* e);

  Editor& ed_;
  ScreenSurface surface_;
  QScrollBar* hBar_;
  QScrollBar* vBar_;
  int clientW_ = 0, clientH_ = 0;

  // A right click (press and release at one place) ends a connection
  // gesture, which may open a dialog; a right double click follows a link.
  // So the release of a right click waits for the double-click time: a
  // second press within it belongs to the double click, which replaces the
  // click. Any other input first delivers what waits.
  std::optional<WindowMessage> rightHeld_;      // the release of the click
  std::optional<WindowMessage> secondPress_;    // the press after it
  QPoint rightPressAt_;
  bool afterRightDoubleClick_ = false;
  QTimer* rightTimer_ = nullptr;
  // Wheel steps not yet turned into a line or a zoom step (eighths of a
  // degree), and touchpad pixels not yet scrolled.
  int wheelLines_ = 0, wheelZoom_ = 0;
};

}  // namespace orv
