// The canvas window: the page bitmap shown through a screen surface, with
// its scroll bars; mouse and keys reach the canvas procedure as messages.
#pragma once

#include <QImage>
#include <QWidget>
#include <vector>

#include "shell/screensurface.h"
#include "platform/types.h"
#include "shell/layout.h"

class QScrollBar;

namespace orv {

struct Editor;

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
  QScrollBar* VerticalBar() const { return vBar_; }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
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

  Editor& ed_;
  ScreenSurface surface_;
  QScrollBar* hBar_;
  QScrollBar* vBar_;
  int clientW_ = 0, clientH_ = 0;
  // Wheel steps not yet turned into a line or a zoom step (eighths of a
  // degree), and touchpad pixels not yet scrolled.
  int wheelLines_ = 0, wheelZoom_ = 0;
};

}  // namespace orv
