// Recovery copies of unsaved work. While a diagram has unsaved changes the
// editor keeps a copy of it (the diagram file format, written safely) in a
// folder of the user's, with the name it had; a running editor holds a lock
// on its own copy, so that another editor never takes it. A copy whose
// lock is free belongs to an editor that ended without cleaning up (it was
// killed or crashed): the next editor offers to restore it.
//
// The folder is trusted only when it is a real folder (not a link) owned by
// the user that no one else may write into; it is made private (0700) and
// so are the files in it (0600): a copy may hold a diagram protected by a
// password. Every file in it is reached from a descriptor of the folder
// and opened refusing links, and only regular files of the user's are
// restored. The lock file of a running editor also names the diagram it
// has open, so that a second editor opening the same file can say so.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace orv {

struct CanvasContext;

class RecoverySession {
 public:
  // `dir` is the recovery folder (made when missing).
  explicit RecoverySession(std::string dir);
  ~RecoverySession();
  RecoverySession(const RecoverySession&) = delete;
  RecoverySession& operator=(const RecoverySession&) = delete;

  // False when the folder cannot be trusted (a link, another user's, open
  // to others' writes) or made, or no lock could be had in it: then no copy
  // is ever written, and Problem() says why.
  bool Usable() const { return lockFd_ >= 0; }
  const std::string& Problem() const { return problem_; }
  // True when the folder itself is what is wrong (not a full disk).
  bool FolderRefused() const { return folderRefused_; }

  // What a copy holds: the text of its name file and the diagram's bytes,
  // taken from the editor at one moment.
  struct Snapshot {
    std::string name, diagram;
  };
  static Snapshot TakeSnapshot(CanvasContext& cx);
  // Writes `snapshot` as this session's copy; false, with the reason in
  // `error`, when it could not be written (the old copy then stays). It
  // touches only the session's files, so it may run on another thread
  // than the editor's, but never beside Remove or another write.
  bool WriteSnapshot(const Snapshot& snapshot, std::string* error = nullptr);
  // Both at once: the copy of the editor's diagram as it stands now.
  bool Write(CanvasContext& cx, std::string* error = nullptr);
  // Removes this session's copy (after a save, a discarded change, a
  // normal exit).
  void Remove();
  bool HasCopy() const { return hasCopy_; }
  const std::string& DiagramPath() const { return diagram_; }
  const std::string& Directory() const { return dir_; }

  // Names in the lock file the diagram this editor has open (its full
  // path; empty when it has none under a name).
  void PublishOpenFile(const std::string& path);
  // True when another running editor that keeps its copies in this
  // folder has the file at `path` open.
  bool OpenInAnotherEditor(const std::string& path) const;

  // A copy left by an editor that is gone. While it is held here, no other
  // editor takes it.
  struct Orphan {
    std::string diagram;   // the copy's path, in the diagram file format
    std::string fileName;  // the name the diagram had ("Untitled" when none)
    bool named = false;    // it had been saved or opened under that name
    std::int64_t savedAt = 0;  // when the copy was written (ms since the epoch)
    int lockFd = -1;
    int copyFd = -1;  // the copy, open for reading
    int dirFd = -1;   // its folder
    std::string stem;  // the copy's name in its folder without extension
  };
  // The copies in `dir` whose editors are gone, each locked for the caller;
  // none when the folder cannot be trusted. A copy is restored under its
  // name only when the name is an absolute path and names no file, or a
  // diagram file; else as Untitled. The locks and name files of gone
  // editors that left no copy are deleted.
  static std::vector<Orphan> FindOrphans(const std::string& dir);
  // Deletes an orphan's files and releases it.
  static void Discard(Orphan& orphan);
  // Releases an orphan and leaves its files.
  static void Release(Orphan& orphan);

 private:
  std::string dir_, id_, diagram_, problem_;
  int dirFd_ = -1, lockFd_ = -1;
  bool folderRefused_ = false;
  std::atomic<bool> hasCopy_ = false;
};

// The text of a name file: whether the diagram was named and its path,
// written so that any bytes (line breaks, tabs, bytes that are not UTF-8)
// read back as they were.
std::string EncodeRecoveryName(bool named, const std::string& path);
// Reads a name file's text (also the form older editors wrote, when it is
// whole); false when it does not parse.
bool DecodeRecoveryName(const std::string& text, bool* named, std::string* path);

// Opens the folder `dir` for recovery copies when it can be trusted: a
// real folder (not a link) owned by the user into which no one else may
// write. When it is missing and `make`, it is made (with missing parents)
// private to the user. -1 otherwise, with the reason in `why` (empty when
// it is simply missing); `refused` tells a folder that is there but
// untrusted.
int OpenRecoveryFolder(const std::string& dir, bool make, std::string* why, bool* refused = nullptr);

// The recovery folder of the current user: "orvanta/recovery" in the
// user's data folder ($XDG_DATA_HOME).
std::string RecoveryDirectory();
// Where older editors kept their copies ("orvan/recovery" there); copies
// found there are still offered.
std::string LegacyRecoveryDirectory();

}  // namespace orv
