// The message box of the editor's window: a real modal QMessageBox. Apart
// from the other presenters, so that the command-line tools are linked
// without the widget library.
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QWidget>

#include "platform/ansi.h"
#include "platform/caption.h"
#include "platform/dialog.h"
#include "platform/msgbox.h"

namespace orv {

int QtBoxPresenter::Present(const BoxRequest& box) { return PresentAbout(box, std::string()); }

int QtBoxPresenter::PresentAbout(const BoxRequest& box, const std::string& subject) {
  QMessageBox mb(static_cast<QWidget*>(owner_));
  mb.setWindowTitle(AnsiToQString(box.caption));
  mb.setText(AnsiToQString(box.text));
  // The file the message is about, under its text.
  if (!subject.empty()) mb.setInformativeText(PathToQString(subject));
  switch (box.style & 0xF0) {
    case MB_ICONSTOP: mb.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: mb.setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: mb.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: mb.setIcon(QMessageBox::Information); break;
    default: mb.setIcon(QMessageBox::NoIcon); break;
  }
  QMessageBox::StandardButtons buttons;
  QMessageBox::StandardButton escape = QMessageBox::NoButton;
  switch (box.style & 0x0F) {
    case MB_OKCANCEL:
      buttons = QMessageBox::Ok | QMessageBox::Cancel;
      escape = QMessageBox::Cancel;
      break;
    case MB_YESNOCANCEL:
      buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
      escape = QMessageBox::Cancel;
      break;
    case MB_YESNO:
      buttons = QMessageBox::Yes | QMessageBox::No;
      escape = QMessageBox::No;
      break;
    default:
      buttons = QMessageBox::Ok;
      escape = QMessageBox::Ok;
      break;
  }
  mb.setStandardButtons(buttons);
  if (escape != QMessageBox::NoButton) mb.setEscapeButton(escape);
  // Wide enough for its caption ("Error - 5296" over a short text): a
  // spacer across the box's grid, which the box keeps when it sizes itself.
  if (auto* grid = qobject_cast<QGridLayout*>(mb.layout())) {
    const int margins = grid->contentsMargins().left() + grid->contentsMargins().right();
    grid->addItem(new QSpacerItem(CaptionWidth(mb.windowTitle(), 3) - margins, 0, QSizePolicy::Minimum,
                                  QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
  }
  const int pressed = mb.exec();
  ActivateWindowBelow(owner_);
  switch (pressed) {
    case QMessageBox::Ok: return IDOK;
    case QMessageBox::Cancel: return IDCANCEL;
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    default: return IDCANCEL;
  }
}

}  // namespace orv
