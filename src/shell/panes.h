// The rulers and the status bar of the main window.
#pragma once

#include <QImage>
#include <QWidget>

namespace orv {

struct Editor;

// A ruler ("HRuler" 9999 above the canvas, "VRuler" 9998 left of it).
class RulerWindow : public QWidget {
 public:
  RulerWindow(Editor& ed, bool horizontal, QWidget* parent);
  bool horizontal() const { return horizontal_; }
  // The ruler as it is painted: at the window's device pixel ratio.
  QImage Rendered() const;

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  Editor& ed_;
  bool horizontal_;
};

// The status bar ("OrvanStatusBar") at the bottom of the main window.
class StatusBarWindow : public QWidget {
 public:
  StatusBarWindow(Editor& ed, QWidget* parent);
  QImage Rendered() const;

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  Editor& ed_;
};

}  // namespace orv
