#include "shell/toolbar.h"

#include <QKeyEvent>
#include <QPainter>
#include <utility>

#include "canvas/textbox.h"
#include "diagram/records.h"
#include "editor/editor.h"
#include "editor/resbitmaps.h"
#include "editor/status.h"
#include "editor/strings.h"
#include "platform/ansi.h"
#include "platform/ansientry.h"
#include "platform/winmsg.h"
#include "shell/canvaswindow.h"
#include "shell/shellstate.h"

namespace orv {

// --- Toolbar button ----------------------------------------------------------

ToolButton::ToolButton(Editor& ed, const ToolbarButtonDef& def, QWidget* parent)
    : QAbstractButton(parent), ed_(ed), def_(def) {
  setFocusPolicy(Qt::ClickFocus);
  setGeometry(def.x, 0, kToolbarButtonWidth, kToolbarHeight);
  normal_ = LoadResourceBitmap(ed, LoadString(def.offName));
  pressed_ = LoadResourceBitmap(ed, LoadString(def.offName - 1));
  setProperty("orvId", def.id);
  QObject::connect(this, &QAbstractButton::pressed, this, [this] { ShowCommandHelp(ed_, def_.id); });
  QObject::connect(this, &QAbstractButton::released, this, [this] { ShowStatusSummary(ed_); });
}

void ToolButton::paintEvent(QPaintEvent*) {
  // On a scaled screen the pictures come from their twins, at its pixels.
  if (devicePixelRatioF() != pictureRatio_) {
    pictureRatio_ = devicePixelRatioF();
    normal_ = LoadResourcePicture(ed_, LoadString(def_.offName), pictureRatio_);
    pressed_ = LoadResourcePicture(ed_, LoadString(def_.offName - 1), pictureRatio_);
  }
  QPainter p(this);
  const QImage& img = (isDown() || hasFocus()) ? pressed_ : normal_;
  if (!img.isNull()) {
    const qreal r = img.devicePixelRatio();
    p.drawImage(QRectF(0, 0, width(), height()), img, QRectF(0, 0, width() * r, height() * r));
  } else {
    // Without its bitmap the button still shows what it does.
    p.fillRect(rect(), QColor(192, 192, 192));
    p.setPen(Qt::black);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.drawText(rect(), Qt::AlignCenter, AnsiToQString(LoadString(def_.offName)).left(4));
  }
}

void ToolButton::focusInEvent(QFocusEvent* e) {
  QAbstractButton::focusInEvent(e);
  ShowCommandHelp(ed_, def_.id);
  update();
}

void ToolButton::focusOutEvent(QFocusEvent* e) {
  QAbstractButton::focusOutEvent(e);
  ShowStatusSummary(ed_);
  update();
}

// --- Text box -------------------------------------------------------------------

TextBox::TextBox(Editor& ed, QWidget* parent) : QLineEdit(parent), ed_(ed) {
  setGeometry(kTextBoxX, 0, kTextBoxWidth, kToolbarHeight);
  setMaxLength(kTextBoxLimit);
  setFrame(true);
  setEnabled(false);
  setProperty("orvId", kTextBoxId);
  // Object text is Windows-1252: what it cannot hold is refused as typed.
  KeepAnsiEntry(this, [this](char32_t c) { ShowRefusedCharacter(ed_, c); });
  // A refusal takes the characters out by setting the text anew, which
  // forgets that the user typed: an edit is still an edit.
  QObject::connect(this, &QLineEdit::textEdited, this, [this] { setModified(true); });
}

namespace {

// Focus that leaves for a moment and comes back: a menu (opened by the mouse
// or by its key), a popup, another window (a dialog, a message box, another
// program).
bool Passing(const QFocusEvent* e) {
  return e->reason() == Qt::PopupFocusReason || e->reason() == Qt::ActiveWindowFocusReason ||
         e->reason() == Qt::MenuBarFocusReason;
}

// True when `k` is one of the main window's accelerators: those are the
// editor's commands, not the box's editing keys.
bool IsAccelerator(const QKeyEvent* k) {
  const int combined = QKeyCombination(k->modifiers() & ~Qt::KeypadModifier, Qt::Key(k->key())).toCombined();
  for (const AcceleratorDef& acc : Accelerators())
    if (acc.key == combined) return true;
  return false;
}

// Ctrl+C, Ctrl+X and Ctrl+V while text is selected in the box are the box's
// own keys: they copy, cut and paste that text.
bool EditsSelectedText(const QLineEdit* box, const QKeyEvent* k) {
  if (!box->hasSelectedText() || k->modifiers() != Qt::ControlModifier) return false;
  return k->key() == Qt::Key_C || k->key() == Qt::Key_X || k->key() == Qt::Key_V;
}

}  // namespace

void TextBox::Fill(const QString& text, Handle target) {
  target_ = target;
  emptied_ = false;
  ResetAnsiEntry(this);
  setEnabled(true);
  setText(text);  // not typed: nothing to write back yet
  setFocus();
}

void TextBox::Drop() {
  // Whatever was typed has been written by now (a command, a click on the
  // canvas and a change of focus write it first): nothing is left to take.
  target_ = 0;
  setEnabled(false);
  setText(QString());
  emptied_ = true;
}

void TextBox::CommitTyped() {
  if (!isModified()) return;
  setModified(false);
  if (target_ == 0 || target_ != ed_.sel.hSelObject) return;
  CommitText(ed_, QStringToAnsi(text()));
}

void TextBox::ShowSelection() {
  const ObjectRecord* o = std::as_const(ed_.doc.store).Object(ed_.sel.hSelObject);
  target_ = o ? ed_.sel.hSelObject : 0;
  setText(AnsiToQString(FieldText(o ? o->text : ed_.sel.PickedObject.text)));
  emptied_ = false;
}

void TextBox::Refresh() {
  if (!isEnabled() || emptied_ || isModified() || target_ == 0) return;
  const ObjectRecord* o = std::as_const(ed_.doc.store).Object(target_);
  if (!o || target_ != ed_.sel.hSelObject) return;
  const QString current = AnsiToQString(FieldText(o->text));
  if (text() != current) setText(current);
}

bool TextBox::event(QEvent* e) {
  if (e->type() == QEvent::ShortcutOverride && IsAccelerator(static_cast<QKeyEvent*>(e)) &&
      !EditsSelectedText(this, static_cast<QKeyEvent*>(e))) {
    // Left unaccepted, the key goes to the window's accelerator.
    e->ignore();
    return true;
  }
  // Alt with an arrow moves what is picked; the arrows alone move the
  // caret.
  if (e->type() == QEvent::KeyPress && (static_cast<QKeyEvent*>(e)->modifiers() & Qt::AltModifier) &&
      NudgeByKey(ed_, static_cast<QKeyEvent*>(e)))
    return true;
  if (e->type() == QEvent::KeyRelease) NudgeKeyReleased(ed_, static_cast<QKeyEvent*>(e));
  if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab || k->key() == Qt::Key_Return ||
        k->key() == Qt::Key_Enter) {
      // The text is written before the click can change the selection.
      CommitTyped();
      if (Shell(ed_).clientProc) Shell(ed_).clientProc(WindowMessage{WM_LBUTTONDOWN, MK_LBUTTON, 0, 0});
      return true;
    }
  }
  return QLineEdit::event(e);
}

void TextBox::focusInEvent(QFocusEvent* e) {
  // Emptied when the focus left: show the selection's text again.
  if (emptied_ && isEnabled()) ShowSelection();
  QLineEdit::focusInEvent(e);
}

void TextBox::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  if (Passing(e)) return;
  CommitTyped();
  // Emptied as shown, not as typed: clear() would count as an edit, and the
  // next command would write the empty box into the selected object.
  setText(QString());
  emptied_ = true;
}

}  // namespace orv
