// The toolbar row of the main window: the twelve owner-drawn buttons and
// the text box (6000) that edits the selected object's text.
#pragma once

#include <QAbstractButton>
#include <QImage>
#include <QLineEdit>

#include "platform/types.h"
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
  double pictureRatio_ = 1.0;  // the screen ratio the pictures were made for
};

// The toolbar's text box (6000). It holds the text of one object (its
// target) and writes back only what the user typed, only into that object
// while it is still selected: when the box loses the focus to another part
// of the window (then it empties), before a command runs, and on Tab or
// Enter, which then end the editing as a click on the canvas at (0, 0)
// would. A menu, a dialog, a message box or another window taking the
// focus for a while writes nothing and keeps the box as it is. The editor's
// accelerators win over the box's own keys (Delete clears the selection,
// Ctrl+Z is the editor's Undo, Ctrl+C copies the selected object), except
// Ctrl+C, Ctrl+X and Ctrl+V while text is selected in the box, which copy,
// cut and paste that text.
class TextBox : public QLineEdit {
 public:
  TextBox(Editor& ed, QWidget* parent);

  // Shows `text` of `target` (0: a text nothing takes), enabled and focused.
  void Fill(const QString& text, Handle target);
  // The selection went: the box is emptied and disabled, holding no object.
  void Drop();
  // Writes what the user typed into the target, if it is still selected.
  void CommitTyped();
  // Shows the target's text again when the user has not typed into the box
  // (a dialog or an undo step may have changed it).
  void Refresh();
  Handle Target() const { return target_; }

 protected:
  bool event(QEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  // The selection's text: the selected object's, or the text of the object
  // picked last when a shape is selected.
  void ShowSelection();

  Editor& ed_;
  Handle target_ = 0;
  // Emptied by losing the focus: filled again from the selection when the
  // focus comes back.
  bool emptied_ = false;
};

}  // namespace orv
