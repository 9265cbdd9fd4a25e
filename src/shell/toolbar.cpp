#include "shell/toolbar.h"

#include <QKeyEvent>
#include <QPainter>

#include "canvas/textbox.h"
#include "editor/editor.h"
#include "editor/resources.h"
#include "editor/status.h"
#include "editor/strings.h"
#include "platform/ansi.h"
#include "platform/winmsg.h"

namespace orv {

// --- Toolbar button ----------------------------------------------------------

ToolButton::ToolButton(Editor& ed, const ToolbarButtonDef& def, QWidget* parent)
    : QAbstractButton(parent), ed_(ed), def_(def) {
  setFocusPolicy(Qt::ClickFocus);
  setGeometry(def.x, 0, kToolbarButtonWidth, kToolbarHeight);
  normal_ = LoadResourceBitmap(ed, LoadString(def.offName));
  pressed_ = LoadResourceBitmap(ed, LoadString(def.offName - 1));
  setProperty("orvId", def.id);
  QObject::connect(this, &QAbstractButton::pressed, this, [this] { ShowHelp(ed_, def_.id); });
  QObject::connect(this, &QAbstractButton::released, this, [this] { ShowOptionsSummary(ed_); });
}

void ToolButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QImage& img = (isDown() || hasFocus()) ? pressed_ : normal_;
  if (!img.isNull()) {
    p.drawImage(QPoint(0, 0), img, QRect(0, 0, width(), height()));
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
  ShowHelp(ed_, def_.id);
  update();
}

void ToolButton::focusOutEvent(QFocusEvent* e) {
  QAbstractButton::focusOutEvent(e);
  ShowOptionsSummary(ed_);
  update();
}

// --- Text box -------------------------------------------------------------------

TextBox::TextBox(Editor& ed, QWidget* parent) : QLineEdit(parent), ed_(ed) {
  setGeometry(kTextBoxX, 0, kTextBoxWidth, kToolbarHeight);
  setMaxLength(kTextBoxLimit);
  setFrame(true);
  setEnabled(false);
  setProperty("orvId", kTextBoxId);
}

bool TextBox::event(QEvent* e) {
  if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab || k->key() == Qt::Key_Return ||
        k->key() == Qt::Key_Enter) {
      if (ed_.shell.clientProc) ed_.shell.clientProc(WindowMessage{WM_LBUTTONDOWN, MK_LBUTTON, 0, 0});
      return true;
    }
  }
  return QLineEdit::event(e);
}

void TextBox::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  CommitText(ed_, QStringToAnsi(text()));
  clear();
}

}  // namespace orv
