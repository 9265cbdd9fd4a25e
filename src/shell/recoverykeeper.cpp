#include "shell/recoverykeeper.h"

#include <QDateTime>

#include "canvas/redraw.h"
#include "dialogs/passworddlg.h"
#include "editor/diagramio.h"
#include "editor/editor.h"
#include "editor/history.h"
#include "editor/messages.h"
#include "editor/recovery.h"

namespace orv {

namespace {

// A step that changed this many records is a large change: its copy is
// written at once.
constexpr std::size_t kLargeChange = 100;

}  // namespace

RecoveryKeeper::RecoveryKeeper(Editor& ed, const std::string& dir, int intervalMs, QObject* owner)
    : ed_(ed), dir_(dir), session_(std::make_unique<RecoverySession>(dir)), timer_(owner), intervalMs_(intervalMs) {
  lastWrite_ = QDateTime::currentMSecsSinceEpoch();
  QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { Tick(); });
  timer_.start(std::min(intervalMs_, 1000));
}

RecoveryKeeper::~RecoveryKeeper() = default;

void RecoveryKeeper::Tick() {
  // Never in the middle of an action (a dialog open on a change).
  if (ed_.history.InStep() || ed_.shell.exitRequested) return;
  if (ed_.doc.bSaved != 0) {
    session_->Remove();
    return;
  }
  const qint64 now = QDateTime::currentMSecsSinceEpoch();
  const bool large =
      ed_.history.StepsMade() != stepsSeen_ && ed_.history.LastStepRecords() >= kLargeChange;
  stepsSeen_ = ed_.history.StepsMade();
  if (now - lastWrite_ < intervalMs_ && !large) return;
  if (session_->Write(ed_)) lastWrite_ = now;
}

bool RecoveryKeeper::OfferOrphans() {
  std::vector<RecoverySession::Orphan> orphans = RecoverySession::FindOrphans(dir_);
  bool restored = false;
  for (RecoverySession::Orphan& orphan : orphans) {
    if (restored) {
      RecoverySession::Release(orphan);  // left for the next start
      continue;
    }
    if (Ask(ed_, 1006) == IDYES &&
        LoadDiagramFile(ed_, orphan.diagram, PasswordDialogGate(ed_)) == 1) {
      ed_.doc.szFileName = orphan.fileName;
      ed_.doc.bNamed = orphan.named ? 1 : 0;
      ed_.doc.bSaved = 0;
      ShowLoadedDiagram(ed_);
      RedrawWholePage(ed_);
      restored = true;
    }
    RecoverySession::Discard(orphan);
  }
  // The restored work is this editor's now: its copy is written at once,
  // so that it is not lost should this editor end before the interval.
  if (restored && session_->Write(ed_)) lastWrite_ = QDateTime::currentMSecsSinceEpoch();
  return restored;
}

}  // namespace orv
