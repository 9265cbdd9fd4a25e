/*
 * Shows a fixed-size floating window of twelve picture buttons, with keyboard focus as the mark of
 * the chosen tool. A button reads its slot's picture once when it is made, draws a normal and a
 * selected image from it, and picks between them by focus when it paints. Gaining focus also arms
 * the tool in the shared editor state, so moving the focus from code does the same as a click. The
 * buttons take their names from the toolbox table, which must be filled before the window is made.
 */
#include "shell/toolboxwindow.h"

#include <QCloseEvent>
#include <QPainter>
#include <algorithm>

#include "editor/editor.h"
#include "objects/toolbox.h"
#include "platform/ansi.h"
#include "platform/caption.h"
#include "shell/screensurface.h"
#include "shell/shellstate.h"

namespace orv {

namespace {
constexpr int kGap = 2;
}  // namespace

ToolboxButton::ToolboxButton(Editor& ed, int id, QWidget* parent) : QAbstractButton(parent), ed_(ed), id_(id) {
  setFocusPolicy(Qt::StrongFocus);
  setFixedSize(kToolButtonWidth, kToolButtonHeight);
  setObjectName(QStringLiteral("tool%1").arg(id));
  picture_ = ToolSlotPicture(ed_, id_);
  ToolButtonPictures(ed_, id_, kToolButtonWidth, kToolButtonHeight, picture_, 1, 1, &normal_, &selected_);
  // Named by its slot's entry ("&" stands for a blank in select.dat).
  const int k = id - kFirstToolButton;
  // An id outside the table gives an empty name instead of reading past the twelve slots; the
  // button is then announced as "Empty", like a slot without a name.
  QString name = k >= 0 && k < 12 ? AnsiToQString(FieldText(ed_.res.toolbox.slots[k].entryName)) : QString();
  name.replace(QLatin1Char('&'), QLatin1Char(' '));
  if (!name.trimmed().isEmpty()) {
    setToolTip(name);
    setAccessibleName(name);
  } else {
    setAccessibleName(QStringLiteral("Empty"));
  }
}

void ToolboxButton::paintEvent(QPaintEvent*) {
  // On a screen of another ratio the images are drawn again at its pixels.
  if (devicePixelRatioF() != pictureRatio_) {
    pictureRatio_ = devicePixelRatioF();
    int num = 1, den = 1;
    DeviceScaleOf(pictureRatio_, &num, &den);
    ToolButtonPictures(ed_, id_, kToolButtonWidth, kToolButtonHeight, picture_, num, den, &normal_, &selected_);
  }
  QPainter p(this);
  p.drawImage(0, 0, hasFocus() ? selected_ : normal_);
}

void ToolboxButton::focusInEvent(QFocusEvent* e) {
  QAbstractButton::focusInEvent(e);
  ArmTool(ed_, id_);
  update();
}

void ToolboxButton::focusOutEvent(QFocusEvent* e) {
  QAbstractButton::focusOutEvent(e);
  update();
}

ToolboxWindow::ToolboxWindow(Editor& ed, QWidget* owner) : QWidget(owner, Qt::Tool), ed_(ed) {
  setWindowTitle(QStringLiteral("ToolBox"));
  setObjectName(QStringLiteral("ToolBox"));
  // Two columns of buttons, centred in a window wide enough for the window
  // manager to show its caption.
  const int grid = kGap + 2 * (kToolButtonWidth + kGap);
  const int width = std::max(grid, CaptionWidth(windowTitle(), 1));
  const int left = (width - grid) / 2;
  for (int k = 0; k < 12; ++k) {
    auto* b = new ToolboxButton(ed_, kFirstToolButton + k, this);
    // Even k go left and odd k right: k = 5 lands in column 1, row 2.
    b->move(left + kGap + (k % 2) * (kToolButtonWidth + kGap), kGap + (k / 2) * (kToolButtonHeight + kGap));
    buttons_[k] = b;
  }
  setFixedSize(width, kGap + 6 * (kToolButtonHeight + kGap));
}

ToolboxButton* ToolboxWindow::Button(int id) const {
  int k = id - kFirstToolButton;
  return k >= 0 && k < 12 ? buttons_[k] : nullptr;
}

void ToolboxWindow::closeEvent(QCloseEvent* e) {
  // Ignoring the event keeps the window and its buttons alive. The toggle runs only while the flag
  // is set, so a close with it clear leaves the state alone.
  e->ignore();
  if (ed_.library.bToolboxShown) ToggleToolbox(ed_);
  ShowChrome(ed_);
}

}  // namespace orv
