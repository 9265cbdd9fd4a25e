#include "editor/recovery.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDateTime>
#include <QStandardPaths>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "editor/diagramio.h"
#include "editor/editor.h"
#include "platform/ansi.h"
#include "platform/safefile.h"

namespace orv {

namespace fs = std::filesystem;

namespace {

// Opens (making it) and locks `path` without waiting; -1 when another
// process holds it.
int LockFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return -1;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

void Unlock(int& fd) {
  if (fd < 0) return;
  ::flock(fd, LOCK_UN);
  ::close(fd);
  fd = -1;
}

void RemoveQuietly(const std::string& path) {
  std::error_code ec;
  fs::remove(path, ec);
}

}  // namespace

std::string RecoveryDirectory() {
  return QStringToPath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)) + "/recovery";
}

RecoverySession::RecoverySession(std::string dir) : dir_(std::move(dir)) {
  std::error_code ec;
  fs::create_directories(dir_, ec);
  // The process and the moment make the session's own names.
  id_ = std::to_string(::getpid()) + "-" + std::to_string(QDateTime::currentMSecsSinceEpoch());
  diagram_ = dir_ + "/" + id_ + ".ov1";
  name_ = dir_ + "/" + id_ + ".name";
  lock_ = dir_ + "/" + id_ + ".lock";
  lockFd_ = LockFile(lock_);
}

RecoverySession::~RecoverySession() {
  Remove();
  Unlock(lockFd_);
  RemoveQuietly(lock_);
}

bool RecoverySession::Write(Editor& ed) {
  if (lockFd_ < 0) return false;
  // The name the diagram had: its full path when it was saved or opened.
  const std::string name =
      ed.doc.bNamed == 1 ? "1\n" + FullPathOf(ed, ed.doc.szFileName) + "\n" : std::string("0\nUntitled\n");
  // The name goes first: a copy is found by its diagram file, which must
  // never stand without its name, also when the editor dies in between.
  if (!WriteFileAtomically(name_, name) || !WriteFileAtomically(diagram_, DiagramFileBytes(ed))) return false;
  hasCopy_ = true;
  return true;
}

void RecoverySession::Remove() {
  if (!hasCopy_) return;
  RemoveQuietly(diagram_);
  RemoveQuietly(name_);
  hasCopy_ = false;
}

std::vector<RecoverySession::Orphan> RecoverySession::FindOrphans(const std::string& dir) {
  std::vector<Orphan> found;
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir, ec)) {
    const fs::path p = entry.path();
    if (p.extension() != ".ov1" || !entry.is_regular_file(ec)) continue;
    const std::string stem = (p.parent_path() / p.stem()).string();
    // A copy whose lock anyone still holds belongs to a running editor.
    int fd = LockFile(stem + ".lock");
    if (fd < 0) continue;
    Orphan o;
    o.diagram = p.string();
    o.lockFd = fd;
    std::ifstream name(stem + ".name");
    std::string named, fileName;
    std::getline(name, named);
    std::getline(name, fileName);
    o.named = named == "1" && !fileName.empty();
    o.fileName = o.named ? fileName : "Untitled";
    found.push_back(std::move(o));
  }
  return found;
}

void RecoverySession::Release(Orphan& orphan) { Unlock(orphan.lockFd); }

void RecoverySession::Discard(Orphan& orphan) {
  const fs::path p(orphan.diagram);
  const std::string stem = (p.parent_path() / p.stem()).string();
  RemoveQuietly(orphan.diagram);
  RemoveQuietly(stem + ".name");
  RemoveQuietly(stem + ".lock");
  Unlock(orphan.lockFd);
}

}  // namespace orv
