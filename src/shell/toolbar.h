// The toolbar row of the main window: the twelve owner-drawn buttons and
// the text box (6000) that edits the selected object's text.
#pragma once

#include <QAbstractButton>
#include <QImage>
#include <QLineEdit>

#include "shell/menus.h"

namespace orv {

struct Editor;

// An owner-drawn toolbar button: its normal bitmap, or its pressed bitmap
// while it is held down or has the focus; pressing it or giving it the
// focus shows its help text, releasing it or losing the focus the options
// summary.
class ToolButton : public QAbstractButton {
 public:
  ToolButton(Editor& ed, const ToolbarButtonDef& def, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  Editor& ed_;
  ToolbarButtonDef def_;
  QImage normal_, pressed_;
};

// The toolbar's text box (6000): losing the focus writes its text into the
// selected object and empties it; Tab and Enter end the editing as a click
// on the canvas at (0, 0) would.
class TextBox : public QLineEdit {
 public:
  TextBox(Editor& ed, QWidget* parent);

 protected:
  bool event(QEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  Editor& ed_;
};

}  // namespace orv
