// Recovery copies of unsaved work. While a diagram has unsaved changes the
// editor keeps a copy of it (the diagram file format, written safely) in a
// folder of the user's, with the name it had; a running editor holds a lock
// on its own copy, so that another editor never takes it. A copy whose
// lock is free belongs to an editor that ended without cleaning up (it was
// killed or crashed): the next editor offers to restore it.
//
// The folder is private to the user (0700, made so also when it exists)
// and so are the files in it (0600): a copy may hold a diagram protected
// by a password.
#pragma once

#include <atomic>
#include <string>
#include <vector>

namespace orv {

struct Editor;

class RecoverySession {
 public:
  // `dir` is the recovery folder (made when missing).
  explicit RecoverySession(std::string dir);
  ~RecoverySession();
  RecoverySession(const RecoverySession&) = delete;
  RecoverySession& operator=(const RecoverySession&) = delete;

  // What a copy holds: the text of its name file and the diagram's bytes,
  // taken from the editor at one moment.
  struct Snapshot {
    std::string name, diagram;
  };
  static Snapshot TakeSnapshot(Editor& ed);
  // Writes `snapshot` as this session's copy; false, with the reason in
  // `error`, when it could not be written (the old copy then stays). It
  // touches only the session's files, so it may run on another thread
  // than the editor's, but never beside Remove or another write.
  bool WriteSnapshot(const Snapshot& snapshot, std::string* error = nullptr);
  // Both at once: the copy of the editor's diagram as it stands now.
  bool Write(Editor& ed, std::string* error = nullptr);
  // Removes this session's copy (after a save, a discarded change, a
  // normal exit).
  void Remove();
  bool HasCopy() const { return hasCopy_; }
  const std::string& DiagramPath() const { return diagram_; }
  const std::string& Directory() const { return dir_; }

  // A copy left by an editor that is gone. While it is held here, no other
  // editor takes it.
  struct Orphan {
    std::string diagram;   // the copy, in the diagram file format
    std::string fileName;  // the name the diagram had ("Untitled" when none)
    bool named = false;    // it had been saved or opened under that name
    int lockFd = -1;
  };
  // The copies in `dir` whose editors are gone, each locked for the caller.
  // A copy is restored under its name only when the name is an absolute
  // path and names no file, or a diagram file; else as Untitled. The locks
  // and name files of gone editors that left no copy are deleted.
  static std::vector<Orphan> FindOrphans(const std::string& dir);
  // Deletes an orphan's files and releases it.
  static void Discard(Orphan& orphan);
  // Releases an orphan and leaves its files.
  static void Release(Orphan& orphan);

 private:
  std::string dir_, id_, diagram_, name_, lock_;
  int lockFd_ = -1;
  std::atomic<bool> hasCopy_ = false;
};

// The recovery folder of the current user.
std::string RecoveryDirectory();

}  // namespace orv
