// The canvas window: the page bitmap shown through a screen surface, with
// its scroll bars; mouse and keys reach the canvas procedure as messages.
#pragma once

#include <QImage>
#include <QWidget>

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
  // Marks an area (device pixels; nullptr = all) for repainting.
  void Invalidate(const Rect16* rect, bool erase);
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
};

}  // namespace orv
