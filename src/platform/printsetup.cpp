#include "platform/printsetup.h"

#include <QApplication>
#include <QDialog>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QWidget>

#include "platform/dialog.h"

namespace orv {

bool RunPrinterSetupDialog(QPrinter& printer, void* parent) {
  // Over the modal dialog in front (the PRINT dialog's Setup), if any.
  QWidget* owner = QApplication::activeModalWidget();
  if (!owner) owner = static_cast<QWidget*>(parent);
  QPageSetupDialog dialog(&printer, owner);
  // The printer's set-up, apart from the diagram's own Page Setup.
  dialog.setWindowTitle(QStringLiteral("Printer Setup"));
  const bool accepted = dialog.exec() == QDialog::Accepted;
  ActivateWindowBelow(parent);
  return accepted;
}

}  // namespace orv
