#include "shell/recoverykeeper.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDateTime>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <chrono>
#include <system_error>

#include "dialogs/passworddlg.h"
#include "dialogs/recoverdlg.h"
#include "editor/diagramio.h"
#include "editor/editor.h"
#include "editor/history.h"
#include "editor/messages.h"
#include "editor/recovery.h"
#include "platform/ansi.h"
#include "platform/progdir.h"
#include "render/redraw.h"
#include "shell/shellstate.h"

namespace orv {

namespace {

// How often the keeper looks for changes, and how long the diagram must be
// left alone before its copy is written (unless the delay is up first).
constexpr int kLookMs = 250;
constexpr int kQuietMs = 1000;

}  // namespace

RecoveryKeeper::RecoveryKeeper(Editor& ed, const std::string& dir, int delayMs, QObject* owner,
                               const std::string& legacyDir)
    : ed_(ed), dir_(dir), legacyDir_(legacyDir == dir ? std::string() : legacyDir),
      session_(std::make_unique<RecoverySession>(dir)), timer_(owner),
      delayMs_(std::max(delayMs, 1)), quietMs_(std::min(kQuietMs, std::max(delayMs, 1) / 2)),
      clock_([] { return QDateTime::currentMSecsSinceEpoch(); }) {
  changesSeen_ = ed_.doc.history.Changes();
  savedSeen_ = ed_.doc.Unsaved() ? 0 : 1;
  if (savedSeen_ == 0) firstUnwritten_ = lastChange_ = clock_();
  QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { Tick(); });
  timer_.start(std::min(kLookMs, delayMs_));
  // A second editor opening a diagram this one has open hears of it.
  ed_.openElsewhere = [this](const std::string& path) { return session_->OpenInAnotherEditor(path); };
  PublishOpenFile();
}

RecoveryKeeper::~RecoveryKeeper() {
  ed_.openElsewhere = nullptr;
  WaitForWrite();
}

void RecoveryKeeper::PublishOpenFile() {
  const std::string open = ed_.doc.bNamed == 1 ? FullPathOf(ed_, ed_.doc.szFileName) : std::string();
  if (open == published_) return;
  published_ = open;
  session_->PublishOpenFile(open);
}

void RecoveryKeeper::TellFolderRefused() {
  if (folderTold_ || !session_->FolderRefused()) return;
  folderTold_ = true;
  ShowText(ed_, 5000,
           "Recovery copies are off: " + PathToAnsi(session_->Problem()) +
               ". Unsaved changes are kept only when you save the diagram.");
}

void RecoveryKeeper::Tick() {
  TakeOutcome();
  PublishOpenFile();
  // Never in the middle of an action (a drag, a dialog open on a change):
  // the copy and any message wait until it ends.
  if (ed_.doc.history.InStep() || Shell(ed_).exitRequested) return;
  if (failureToTell_ && !QApplication::activeModalWidget() && !QApplication::activePopupWidget())
    ReportFailure();
  if (!ed_.doc.Unsaved()) {
    // Saved, or back where it was saved: no copy (removed once none is
    // being written).
    changesSeen_ = ed_.doc.history.Changes();
    savedSeen_ = 1;
    firstUnwritten_ = 0;
    if (!writing_.valid()) session_->Remove();
    return;
  }
  const qint64 now = clock_();
  if (ed_.doc.history.Changes() != changesSeen_ || savedSeen_ != 0) {
    changesSeen_ = ed_.doc.history.Changes();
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
  // A folder that cannot be trusted keeps no copy: said once.
  if (session_->FolderRefused()) {
    if (!QApplication::activeModalWidget()) TellFolderRefused();
    return;
  }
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
           "Unsaved changes cannot be kept in a recovery copy in " + PathToAnsi(dir_) + " (" +
               PathToAnsi(failure_) + "). Save the diagram to keep them.");
}

namespace {

// How a copy's time is shown in the list.
std::string WhenText(std::int64_t ms) {
  return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("yyyy-MM-dd HH:mm")).toStdString();
}

RecoveryItem ItemOf(const RecoverySession::Orphan& orphan) {
  RecoveryItem item;
  if (orphan.named) {
    const std::filesystem::path p(orphan.fileName);
    item.name = p.filename().string();
    item.folder = p.parent_path().string();
  } else {
    item.name = orphan.fileName;
  }
  item.when = WhenText(orphan.savedAt);
  return item;
}

// Starts `program` with `args` (their bytes as they are) detached from this
// process: a child of its own that the system reaps.
bool StartDetached(const std::string& program, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t middle = ::fork();
  if (middle < 0) return false;
  if (middle == 0) {
    ::setsid();
    const pid_t child = ::fork();
    if (child == 0) {
      ::execv(program.c_str(), argv.data());
      ::_exit(127);
    }
    ::_exit(child < 0 ? 1 : 0);
  }
  int status = 0;
  while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool StartEditorFor(Editor& ed, const std::string& copy) {
  const std::string program = OwnProgramPath();
  const std::vector<std::string> args{"--restore-copy", copy};
  if (Shell(ed).startProgram) return Shell(ed).startProgram(program, args);
  return !program.empty() && StartDetached(program, args);
}

}  // namespace

bool RecoveryKeeper::Restore(RecoverySession::Orphan& orphan) {
  // Read from the copy opened when it was found, never again by name.
  const int fd = ::fcntl(orphan.copyFd, F_DUPFD_CLOEXEC, 0);
  std::FILE* file = fd >= 0 ? ::fdopen(fd, "rb") : nullptr;
  if (!file) {
    if (fd >= 0) ::close(fd);
    return false;
  }
  const OpenReport report = OpenDocumentStream(ed_, file, PasswordDialogGate(ed_));
  std::fclose(file);
  // Not restored (its password was not given, or it could not be read):
  // kept for the next start.
  if (!report.opened) return false;
  LayOutOpenedDocument(ed_, report);
  ed_.doc.szFileName = orphan.fileName;
  ed_.doc.bNamed = orphan.named ? 1 : 0;
  ed_.doc.history.ForgetSaved();
  ed_.doc.fileStamp = {};
  ShowLoadedDiagram(ed_);
  RedrawWholePage(ed_);
  RecoverySession::Discard(orphan);
  return true;
}

void RecoveryKeeper::KeepRestoredAtOnce() {
  // The restored work is this editor's now: its copy is written at once,
  // so that it is not lost should this editor end in the next moments.
  WaitForWrite();
  changesSeen_ = ed_.doc.history.Changes();
  savedSeen_ = 0;
  firstUnwritten_ = 0;
  PublishOpenFile();
  if (!session_->Usable()) return;
  Outcome o;
  o.ok = session_->Write(ed_, &o.error);
  std::promise<Outcome> done;
  done.set_value(std::move(o));
  writing_ = done.get_future();
  TakeOutcome();
}

bool RecoveryKeeper::OfferOrphans() {
  TellFolderRefused();
  std::vector<RecoverySession::Orphan> orphans = RecoverySession::FindOrphans(dir_);
  if (!legacyDir_.empty())
    for (RecoverySession::Orphan& o : RecoverySession::FindOrphans(legacyDir_)) orphans.push_back(std::move(o));
  if (orphans.empty()) return false;
  std::sort(orphans.begin(), orphans.end(),
            [](const RecoverySession::Orphan& a, const RecoverySession::Orphan& b) { return a.savedAt > b.savedAt; });
  std::vector<RecoveryItem> items;
  for (const RecoverySession::Orphan& o : orphans) items.push_back(ItemOf(o));
  const RecoveryChoice choice = AskRecovery(ed_, items);

  std::vector<bool> done(orphans.size(), false);
  for (int i : choice.discard) {
    RecoverySession::Discard(orphans[static_cast<std::size_t>(i)]);
    done[static_cast<std::size_t>(i)] = true;
  }
  bool restored = false;
  std::vector<std::string> elsewhere;  // copies for editors of their own
  for (int i : choice.restore) {
    RecoverySession::Orphan& o = orphans[static_cast<std::size_t>(i)];
    if (done[static_cast<std::size_t>(i)]) continue;
    done[static_cast<std::size_t>(i)] = true;
    if (!restored) {
      restored = Restore(o);
      if (!restored) RecoverySession::Release(o);
      continue;
    }
    // Released for the editor started for it, which takes it.
    elsewhere.push_back(o.diagram);
    RecoverySession::Release(o);
  }
  for (std::size_t i = 0; i < orphans.size(); ++i)
    if (!done[i]) RecoverySession::Release(orphans[i]);  // left for the next start
  for (const std::string& copy : elsewhere) StartEditorFor(ed_, copy);
  if (restored) KeepRestoredAtOnce();
  return restored;
}

bool RecoveryKeeper::RestoreCopy(const std::string& path) {
  TellFolderRefused();
  const std::filesystem::path p(path);
  const std::string dir = p.parent_path().string();
  // Only a copy of a recovery folder, never any other file named.
  if (dir != dir_ && (legacyDir_.empty() || dir != legacyDir_)) return false;
  std::vector<RecoverySession::Orphan> orphans = RecoverySession::FindOrphans(dir);
  bool restored = false;
  for (RecoverySession::Orphan& o : orphans) {
    if (!restored && o.diagram == path && Restore(o)) {
      restored = true;
      continue;
    }
    RecoverySession::Release(o);
  }
  if (restored) KeepRestoredAtOnce();
  return restored;
}

}  // namespace orv
