// The INSTALLDLG dialog: the source and target directories, OK to copy the
// product with a progress bar and register it with the desktop, and the
// exit timer that ends the installer ten seconds after the registration.
#pragma once

#include <QImage>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "install/copy.h"
#include "install/desktop.h"
#include "platform/dialog.h"
#include "platform/msgbox.h"

namespace orv::install {

// Control ids.
enum : int {
  kSourceEdit = 1000,
  kTargetEdit = 1100,
  kStatusText = 1300,
  kProgressBar = 1400,
  kPercentText = 1600,
};

// Longest path the edits take: the system's own limit.
inline constexpr int kMaxPathChars = 4095;

const DialogTemplate& InstallDialogTemplate();

struct InstallSettings {
  std::string installerDir;   // the source shown at start: the installer's own directory
  std::string defaultTarget;  // the target shown at start
  bool registerDesktop = true;
  std::optional<XdgDirs> xdg;  // where the registration goes; the environment's when unset
  int exitDelayMs = 10000;     // from the registration to the end of the program
  std::function<void()> exit;  // ends the program; QCoreApplication::exit(0) when unset
  WriteFn write;               // test hook for the copy's writes
};

class InstallDialog : public DialogProc {
 public:
  InstallDialog(BoxPresenter& boxes, InstallSettings settings);

  void Init() override;
  void Command(int id, int notification) override;

  // State shown to tests and kept as the dialog's own.
  bool installOk() const { return installOk_; }
  bool registered() const { return registered_; }
  bool exitTimerRunning() const { return exitTimer_.isActive(); }
  const QImage& bar() const { return bar_; }

 private:
  class ProgressView;
  void Install();
  void Register(const std::string& target);
  void DrawBar(std::uint64_t copied, std::uint64_t total);

  BoxPresenter& boxes_;
  InstallSettings settings_;
  bool installOk_ = false;
  bool registered_ = false;
  QTimer exitTimer_;
  QImage bar_;
  int barRight_ = -1;
  int percent_ = -1;
};

}  // namespace orv::install
