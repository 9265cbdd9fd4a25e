// Keeps a recovery copy of unsaved work while the editor runs, and offers
// the copies of editors that ended without saving at start.
//
// A change is in the copy soon after it was made: the copy is written once
// the diagram has been left alone for a moment, and at the latest
// `delayMs` after the first change it does not hold yet. Never in the
// middle of an action (a drag from press to release, a dialog open on a
// change): the copy waits until the action ends. The diagram's bytes are
// taken on the editor's thread; the files are written on a thread of their
// own, so a slow disk never holds the editor.
#pragma once

#include <QTimer>
#include <functional>
#include <future>
#include <memory>
#include <string>

#include "editor/recovery.h"

namespace orv {

struct Editor;

class RecoveryKeeper {
 public:
  // How long a copy may lag behind a change, by default.
  static constexpr int kDefaultDelayMs = 2500;

  // `legacyDir`, when given, is a folder of older editors whose copies are
  // offered too (no copy is written there).
  RecoveryKeeper(Editor& ed, const std::string& dir, int delayMs, QObject* owner,
                 const std::string& legacyDir = std::string());
  ~RecoveryKeeper();

  // The copies of editors that are gone, in one list (the RECOVER dialog):
  // the first copy chosen opens here as a changed diagram under the name
  // it had, each further one in an editor of its own (started with
  // --restore-copy); those discarded are deleted; the others, and one not
  // restored (its password was not given), stay for the next start. True
  // when one was restored here.
  bool OfferOrphans();
  // Restores the copy at `path` (one of a recovery folder's) here, as an
  // editor started for it does. True when it was restored.
  bool RestoreCopy(const std::string& path);
  // Names the diagram this editor has open in its lock file, when it
  // changed (each Tick does it too).
  void PublishOpenFile();
  // One look (the timer's): notes a change, starts a copy that is due,
  // takes the outcome of one that ended, removes the copy of a saved
  // diagram.
  void Tick();
  // Waits for a copy being written and takes its outcome.
  void WaitForWrite();
  const RecoverySession& Session() const { return *session_; }

  // Tests: the clock in milliseconds (the wall clock by default).
  void SetClock(std::function<qint64()> clock) { clock_ = std::move(clock); }

 private:
  void StartWrite();
  // Opens `orphan` here; true when it was restored (and then discarded).
  bool Restore(RecoverySession::Orphan& orphan);
  void KeepRestoredAtOnce();
  void TellFolderRefused();
  void TakeOutcome();
  void ReportFailure();

  Editor& ed_;
  std::string dir_, legacyDir_;
  std::string published_;  // the open file named in the lock file
  bool folderTold_ = false;
  std::unique_ptr<RecoverySession> session_;
  QTimer timer_;
  int delayMs_, quietMs_;
  std::function<qint64()> clock_;
  // The change last seen (history changes, saved flag), when it was seen,
  // and when the first change not yet in a copy was seen (0: none).
  std::size_t changesSeen_ = 0;
  int savedSeen_ = 1;
  qint64 lastChange_ = 0, firstUnwritten_ = 0;
  struct Outcome {
    bool ok = false;
    std::string error;
  };
  std::future<Outcome> writing_;
  // Copies could not be written: said once, until one is written again.
  bool failing_ = false, failureToTell_ = false;
  std::string failure_;
};

}  // namespace orv
