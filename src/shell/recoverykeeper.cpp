#include "shell/recoverykeeper.h"

#include <QApplication>
#include <QDateTime>
#include <algorithm>
#include <chrono>
#include <system_error>

#include "dialogs/passworddlg.h"
#include "editor/diagramio.h"
#include "editor/editor.h"
#include "editor/history.h"
#include "editor/messages.h"
#include "editor/recovery.h"
#include "render/redraw.h"
#include "shell/shellstate.h"

namespace orv {

namespace {

// How often the keeper looks for changes, and how long the diagram must be
// left alone before its copy is written (unless the delay is up first).
constexpr int kLookMs = 250;
constexpr int kQuietMs = 1000;

}  // namespace

RecoveryKeeper::RecoveryKeeper(Editor& ed, const std::string& dir, int delayMs, QObject* owner)
    : ed_(ed), dir_(dir), session_(std::make_unique<RecoverySession>(dir)), timer_(owner),
      delayMs_(std::max(delayMs, 1)), quietMs_(std::min(kQuietMs, std::max(delayMs, 1) / 2)),
      clock_([] { return QDateTime::currentMSecsSinceEpoch(); }) {
  changesSeen_ = ed_.history.Changes();
  savedSeen_ = ed_.Unsaved() ? 0 : 1;
  if (savedSeen_ == 0) firstUnwritten_ = lastChange_ = clock_();
  QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { Tick(); });
  timer_.start(std::min(kLookMs, delayMs_));
}

RecoveryKeeper::~RecoveryKeeper() { WaitForWrite(); }

void RecoveryKeeper::Tick() {
  TakeOutcome();
  // Never in the middle of an action (a drag, a dialog open on a change):
  // the copy and any message wait until it ends.
  if (ed_.history.InStep() || Shell(ed_).exitRequested) return;
  if (failureToTell_ && !QApplication::activeModalWidget() && !QApplication::activePopupWidget())
    ReportFailure();
  if (!ed_.Unsaved()) {
    // Saved, or back where it was saved: no copy (removed once none is
    // being written).
    changesSeen_ = ed_.history.Changes();
    savedSeen_ = 1;
    firstUnwritten_ = 0;
    if (!writing_.valid()) session_->Remove();
    return;
  }
  const qint64 now = clock_();
  if (ed_.history.Changes() != changesSeen_ || savedSeen_ != 0) {
    changesSeen_ = ed_.history.Changes();
    savedSeen_ = 0;
    lastChange_ = now;
    if (firstUnwritten_ == 0) firstUnwritten_ = now;
  }
  if (firstUnwritten_ == 0 || writing_.valid()) return;
  if (now - lastChange_ < quietMs_ && now - firstUnwritten_ < delayMs_) return;
  StartWrite();
}

void RecoveryKeeper::StartWrite() {
  firstUnwritten_ = 0;
  auto snapshot = std::make_shared<RecoverySession::Snapshot>(RecoverySession::TakeSnapshot(ed_));
  RecoverySession* session = session_.get();
  auto write = [session, snapshot] {
    Outcome o;
    o.ok = session->WriteSnapshot(*snapshot, &o.error);
    return o;
  };
  try {
    writing_ = std::async(std::launch::async, write);
  } catch (const std::system_error&) {
    // No thread to be had: written here and now.
    std::promise<Outcome> done;
    done.set_value(write());
    writing_ = done.get_future();
  }
}

void RecoveryKeeper::TakeOutcome() {
  if (!writing_.valid() || writing_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
  Outcome o = writing_.get();
  if (o.ok) {
    failing_ = failureToTell_ = false;
    return;
  }
  if (!failing_) {
    failing_ = failureToTell_ = true;
    failure_ = o.error;
  }
}

void RecoveryKeeper::WaitForWrite() {
  if (writing_.valid()) writing_.wait();
  TakeOutcome();
}

void RecoveryKeeper::ReportFailure() {
  failureToTell_ = false;
  ShowText(ed_, 5000,
           "Unsaved changes cannot be kept in a recovery copy in " + dir_ + " (" + failure_ +
               "). Save the diagram to keep them.");
}

bool RecoveryKeeper::OfferOrphans() {
  std::vector<RecoverySession::Orphan> orphans = RecoverySession::FindOrphans(dir_);
  bool restored = false;
  for (RecoverySession::Orphan& orphan : orphans) {
    if (restored) {
      RecoverySession::Release(orphan);  // left for the next start
      continue;
    }
    if (Ask(ed_, 1006) != IDYES) {
      RecoverySession::Discard(orphan);
      continue;
    }
    const OpenReport report = OpenDocument(ed_, orphan.diagram, PasswordDialogGate(ed_));
    if (!report.opened) {
      // Not restored (its password was not given, or it could not be
      // read): kept for the next start.
      RecoverySession::Release(orphan);
      continue;
    }
    LayOutOpenedDocument(ed_, report);
    ed_.doc.szFileName = orphan.fileName;
    ed_.doc.bNamed = orphan.named ? 1 : 0;
    ed_.history.ForgetSaved();
    ShowLoadedDiagram(ed_);
    RedrawWholePage(ed_);
    restored = true;
    RecoverySession::Discard(orphan);
  }
  if (!restored) return false;
  // The restored work is this editor's now: its copy is written at once,
  // so that it is not lost should this editor end in the next moments.
  WaitForWrite();
  changesSeen_ = ed_.history.Changes();
  savedSeen_ = 0;
  firstUnwritten_ = 0;
  Outcome o;
  o.ok = session_->Write(ed_, &o.error);
  std::promise<Outcome> done;
  done.set_value(std::move(o));
  writing_ = done.get_future();
  TakeOutcome();
  return true;
}

}  // namespace orv
