/*
 * Carries an installation from the two typed paths to the exit of the program. An OK click goes
 * through Command to Install, which checks the paths, locks the controls and hands the copy to
 * InstallFiles, with ProgressView passing its reports back to the status line and the bar. Success
 * sets installOk_ and leads to Register, which runs once and starts the exit timer. Any other
 * outcome unlocks the controls for another try.
 */
#include "install/installdlg.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

#include <utility>
#include <vector>

#include "install/paths.h"
#include "install/texts.h"
#include "platform/ansi.h"

namespace orv::install {

namespace {

// Shared by the dialog item, the image and the bar computation, so that one image pixel is one
// unit of the item.
constexpr int kBarWidth = 270, kBarHeight = 20;

// The dialog's texts and boxes are Latin-1; paths are UTF-8. Letters outside Latin-1
// cannot be shown or typed and come out as "?".
// Message boxes show Windows-1252 text; the paths in them are the file
// system's bytes.
std::string ToBoxText(const std::string& text) { return QStringToAnsi(PathToQString(text)); }

// False without an application object or with a plain QCoreApplication. Cursor and palette calls
// need the GUI one, so they are guarded by this and the dialog code can run without it.
bool HaveGui() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

// The wait cursor for the length of the copy; it gives way to the arrow
// while an error box is up.
class WaitCursor {
 public:
  WaitCursor() { Set(); }
  ~WaitCursor() { Unset(); }
  void Set() {
    // Qt keeps override cursors on a stack. `on_` ties each push to one pop, so a repeated Set or
    // Unset does nothing.
    if (HaveGui() && !on_) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    on_ = HaveGui();
  }
  void Unset() {
    if (on_) QGuiApplication::restoreOverrideCursor();
    on_ = false;
  }

 private:
  bool on_ = false;
};

// The bar's colour: the style's, as its own progress bars have it.
QColor BarColor() {
  return HaveGui() ? QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight) : QColor(48, 140, 198);
}

// Lets the window repaint while the copy keeps the event loop waiting. User input is left in the
// queue, so a click cannot enter the dialog's code in the middle of a copy.
void ShowPending() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

}  // namespace

const DialogTemplate& InstallDialogTemplate() {
  // Built on the first call and kept to the end of the program, so the reference stays valid.
  // Labels that the code does not address share the id -1.
  static const DialogTemplate tpl{
      "INSTALLDLG",
      "Orvanta Installation ",
      380,
      236,
      {
          {101, ControlKind::Frame, "", 10, 10, 360, 72},
          {-1, ControlKind::Static, "Source Drive", 22, 20, 90, 22},
          {kSourceEdit, ControlKind::Edit, "", 115, 20, 243, 22, kPathText},
          {-1, ControlKind::Static, "Target", 22, 50, 90, 22},
          {kTargetEdit, ControlKind::Edit, "", 115, 50, 243, 22, kPathText},
          {102, ControlKind::Frame, "", 10, 90, 360, 36},
          {kProgressBar, ControlKind::Picture, "", 20, 98, kBarWidth, kBarHeight},
          {kPercentText, ControlKind::CenterStatic, "", 296, 98, 64, kBarHeight},
          {103, ControlKind::Frame, "", 10, 134, 360, 44},
          {kStatusText, ControlKind::Static, "", 20, 138, 340, 36, kPathText},
          {104, ControlKind::Frame, "", 10, 186, 360, 42},
          {kIdOk, ControlKind::DefButton, "OK", 105, 192, 80, 30},
          {kIdCancel, ControlKind::Button, "Cancel", 195, 192, 80, 30},
      }};
  return tpl;
}

// Shows the copy in the dialog as it runs.
class InstallDialog::ProgressView : public CopyObserver {
 public:
  ProgressView(InstallDialog& dlg, WaitCursor& cursor) : dlg_(dlg), cursor_(cursor) {}
  void Status(const std::string& text) override {
    dlg_.SetItemText(kStatusText, text);
    ShowPending();
  }
  void Progress(std::uint64_t copied, std::uint64_t total) override { dlg_.DrawBar(copied, total); }
  void Error(const std::string& text) override {
    // The cursor is given back before the box and set again after it, as the copy may go on from
    // here.
    cursor_.Unset();
    dlg_.boxes_.Present({kErrorCaption, ToBoxText(text), MB_OK | MB_ICONSTOP});
    cursor_.Set();
  }
  // Only collected here, because later status texts would overwrite it. Install reports the list
  // once the outcome is known.
  void Kept(const std::string& file, const std::string& newDefault) override { kept.emplace_back(file, newDefault); }
  std::vector<std::pair<std::string, std::string>> kept;

 private:
  InstallDialog& dlg_;
  WaitCursor& cursor_;
};

InstallDialog::InstallDialog(BoxPresenter& boxes, InstallSettings settings)
    : boxes_(boxes), settings_(std::move(settings)) {
  exitTimer_.setSingleShot(true);
  // The timer is also the connection's context and a member of the dialog, so the callback cannot
  // run once the dialog is gone.
  QObject::connect(&exitTimer_, &QTimer::timeout, &exitTimer_, [this] {
    if (settings_.exit) settings_.exit();
    else QCoreApplication::exit(0);
  });
}

void InstallDialog::Init() {
  LimitText(kSourceEdit, kMaxPathChars);
  LimitText(kTargetEdit, kMaxPathChars);
  SetItemText(kSourceEdit, settings_.installerDir);
  SetItemText(kTargetEdit, settings_.defaultTarget);
  // No bar or percentage has been drawn yet; -1 makes the first DrawBar differ from both values,
  // so that even 0 is shown.
  barRight_ = percent_ = -1;
  bar_ = QImage(kBarWidth, kBarHeight, QImage::Format_RGB32);
  bar_.fill(Qt::white);
  SetItemImage(kProgressBar, bar_);
  // The target is what the user usually changes.
  Focus(kTargetEdit);
  SelectAllText(kTargetEdit);
}

void InstallDialog::Command(int id, int notification) {
  if (id == kIdOk && notification == BN_CLICKED) Install();
  else if (id == kIdCancel && notification == BN_CLICKED) End(kIdCancel);
}

void InstallDialog::DrawBar(std::uint64_t copied, std::uint64_t total) {
  const int right = BarRight(copied, total, kBarWidth);
  const int percent = Percent(copied, total);
  // Progress may be reported far more often than the picture changes. The bar and the number are
  // compared separately, since they need not move on the same report.
  if (right == barRight_ && percent == percent_) return;
  if (right != barRight_) {
    // Cleared to its full width first, so the bar can also become shorter when a new attempt
    // starts after a failed one.
    bar_.fill(Qt::white);
    QPainter p(&bar_);
    p.fillRect(0, 0, right, kBarHeight, BarColor());
    p.end();
    SetItemImage(kProgressBar, bar_);
  }
  if (percent != percent_) SetItemText(kPercentText, std::to_string(percent) + " %");
  barRight_ = right;
  percent_ = percent;
  ShowPending();
}

void InstallDialog::Install() {
  // After a successful copy a further OK does nothing.
  if (installOk_) return;
  const std::string source = ItemText(kSourceEdit, kMaxPathChars);
  const std::string target = ItemText(kTargetEdit, kMaxPathChars);
  // An empty message means the paths are accepted. Otherwise the dialog stays as it is, with the
  // controls still enabled.
  if (std::string message = CheckPaths(source, target); !message.empty()) {
    boxes_.Present({kErrorCaption, message, MB_OK | MB_ICONSTOP});
    return;
  }

  const int controls[] = {kSourceEdit, kTargetEdit, kIdOk, kIdCancel};
  // The paths must not change and no second copy may start while events are processed during this
  // one.
  for (int id : controls) Enable(id, false);
  CopyOutcome outcome;
  std::vector<std::pair<std::string, std::string>> kept;
  {
    // The block ends the wait cursor before any box of the registration. The cursor is declared
    // before the view that refers to it, so it is destroyed after it.
    WaitCursor cursor;
    ProgressView progress(*this, cursor);
    outcome = InstallFiles(source, target, progress, settings_.write);
    kept = std::move(progress.kept);
  }
  if (outcome == CopyOutcome::kCopied) {
    // Brings the bar to its end, whatever the last report was.
    DrawBar(1, 1);
    // The user's changed files that were kept, after the outcome.
    std::string status = kInstalled;
    // One kept file is named together with its new default; for more, only their number is given
    // to fit the status line.
    if (kept.size() == 1) status += " " + Fill(kKeptChanged, {kept[0].first, kept[0].second});
    else if (kept.size() > 1) status += " " + Fill(kKeptSeveral, {std::to_string(kept.size())});
    SetItemText(kStatusText, status);
    // Nothing is left to cancel.
    SetItemText(kIdCancel, "&Close");
    Enable(kIdCancel, true);
    installOk_ = true;
    Register(target);
    return;
  }
  for (int id : controls) Enable(id, true);
  // Other outcomes leave the last status text standing.
  if (outcome == CopyOutcome::kFailed) SetItemText(kStatusText, kInstallFailed);
}

void InstallDialog::Register(const std::string& target) {
  if (registered_) return;
  // Set before the work, so it records the attempt and stays true when the registration fails.
  registered_ = true;
  if (settings_.registerDesktop) {
    XdgDirs dirs;
    std::string error;
    // The comma expression copies the given folders and yields true; only without them is the
    // environment asked.
    bool ok = settings_.xdg ? (dirs = *settings_.xdg, true) : XdgDirsFromEnvironment(&dirs, &error);
    ok = ok && RegisterDesktop(TidyPath(target), dirs, &error);
    if (!ok) {
      // Without the registration the installer stays open for the user to close.
      boxes_.Present({kErrorCaption, ToBoxText(Fill(kNotRegistered, {error})), MB_OK | MB_ICONSTOP});
      return;
    }
  }
  // Also reached when registration is switched off, so the program ends by itself in that case
  // too.
  exitTimer_.start(settings_.exitDelayMs);
}

}  // namespace orv::install
