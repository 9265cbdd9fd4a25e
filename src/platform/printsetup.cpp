#include "platform/printsetup.h"

#include <QApplication>
#include <QDialog>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QWidget>

namespace orv {

bool RunPrinterSetupDialog(QPrinter& printer, void* parent) {
  // Over the modal dialog in front (the PRINT dialog's Setup), if any.
  QWidget* owner = QApplication::activeModalWidget();
  if (!owner) owner = static_cast<QWidget*>(parent);
  QPageSetupDialog dialog(&printer, owner);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace orv
