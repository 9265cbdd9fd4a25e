// Keeps a recovery copy of unsaved work while the editor runs, and offers
// the copies of editors that ended without saving at start.
#pragma once

#include <QTimer>
#include <cstddef>
#include <memory>

namespace orv {

struct Editor;
class RecoverySession;

class RecoveryKeeper {
 public:
  // Writes at most every `intervalMs` (and after a large change) while the
  // diagram has unsaved changes, into `dir`.
  RecoveryKeeper(Editor& ed, const std::string& dir, int intervalMs, QObject* owner);
  ~RecoveryKeeper();

  // The copies of editors that are gone: each is offered (Yes opens it as
  // a changed diagram under the name it had; No deletes it). One restored
  // copy ends the offers. True when one was restored.
  bool OfferOrphans();
  // One look: writes or removes the copy as the diagram stands.
  void Tick();
  const RecoverySession& Session() const { return *session_; }

 private:
  Editor& ed_;
  std::string dir_;
  std::unique_ptr<RecoverySession> session_;
  QTimer timer_;
  int intervalMs_;
  qint64 lastWrite_ = 0;
  std::size_t stepsSeen_ = 0;
};

}  // namespace orv
