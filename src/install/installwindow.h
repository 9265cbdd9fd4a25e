// The installer's main window: a fixed 345 x 265 window titled "Orvanta"
// with a shaded box, a divider and the buttons "&Install" (runs the
// INSTALLDLG dialog) and "&Cancel" (ends the program).
#pragma once

#include <QWidget>
#include <functional>

#include "install/installdlg.h"
#include "platform/dialog.h"
#include "platform/msgbox.h"

namespace orv::install {

enum : int { kShadedBox = 100, kInstallButton = 110, kCancelButton = 120 };

class InstallerWindow : public QWidget {
 public:
  InstallerWindow(DialogRunner& runner, BoxPresenter& boxes, InstallSettings settings);

  // "&Install": the install dialog, modal over this window.
  void Install();
  // "&Cancel": the program ends (through `quit` when set, for tests).
  void Cancel();
  std::function<void()> quit;

  // The child with the given id (100, 110, 120), for tests.
  QWidget* Control(int id) const;

 private:
  DialogRunner& runner_;
  BoxPresenter& boxes_;
  InstallSettings settings_;
};

}  // namespace orv::install
