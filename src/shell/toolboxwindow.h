// The TOOLBOX window: a small floating window owned by the main window,
// with the twelve picture buttons of the toolbox table. A button that gets
// the focus (a click) arms its tool and shows its picture inverted; when
// the focus leaves it (to the canvas) it shows it normal again. On a scaled
// screen the buttons are drawn at its resolution, their pictures from the
// pictures' SVG twins.
#pragma once

#include <QAbstractButton>
#include <QImage>
#include <QWidget>

namespace orv {

struct Editor;

class ToolboxButton : public QAbstractButton {
 public:
  ToolboxButton(Editor& ed, int id, QWidget* parent);
  int id() const { return id_; }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  Editor& ed_;
  int id_;
  // The slot's picture, read once (a missing one shows its error once), and
  // the button's images drawn from it at the screen ratio they were made for.
  QImage picture_;
  QImage normal_, selected_;
  double pictureRatio_ = 1.0;
};

class ToolboxWindow : public QWidget {
 public:
  ToolboxWindow(Editor& ed, QWidget* owner);
  ToolboxButton* Button(int id) const;

 protected:
  // Closing the window is View > ToolBox.
  void closeEvent(QCloseEvent* e) override;

 private:
  Editor& ed_;
  ToolboxButton* buttons_[12] = {};
};

}  // namespace orv
