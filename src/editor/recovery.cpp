#include "editor/recovery.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QFileDevice>
#include <QStandardPaths>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <system_error>

#include "diagram/blocks.h"
#include "editor/diagramio.h"
#include "editor/editor.h"
#include "platform/ansi.h"
#include "platform/safefile.h"

namespace orv {

namespace fs = std::filesystem;

namespace {

// Opens (making it) and locks `path` without waiting; -1 when another
// process holds it. A lock file is deleted only by whoever holds its lock;
// one deleted between our open and our lock is made anew, so that the lock
// held is always on the file that stands at `path`.
int LockFile(const std::string& path) {
  for (int attempt = 0; attempt < 8; ++attempt) {
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      ::close(fd);
      return -1;
    }
    struct stat held {}, named {};
    if (::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
        held.st_ino == named.st_ino)
      return fd;
    ::close(fd);
  }
  return -1;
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

// Makes `dir` and its missing parents private to the user (0700); the
// folder itself is made private also when it exists.
void MakePrivateDirectory(const std::string& dir) {
  fs::path made;
  for (const fs::path& part : fs::path(dir)) {
    made /= part;
    if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) return;
  }
  ::chmod(dir.c_str(), 0700);
}

// Replaces `path` with `bytes` safely, readable and writable by the user
// alone.
bool WritePrivateFile(const std::string& path, const std::string& bytes, std::string* error) {
  return WriteFileAtomically(
      path,
      [&bytes](QIODevice& out) {
        auto& file = static_cast<QFileDevice&>(out);
        return file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
               out.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
      },
      error);
}

// True when a copy may be restored under the name `path`: an absolute
// path naming no file, or a diagram file (one that begins with the page
// tag), which saving it replaces. Anything else (a relative name, a
// folder, any other file) would be overwritten by the first save.
bool MayRestoreUnder(const std::string& path) {
  if (path.empty() || path.front() != '/') return false;
  std::error_code ec;
  const fs::file_status st = fs::symlink_status(path, ec);
  if (st.type() == fs::file_type::not_found) return true;
  if (ec) return false;
  FilePtr file(OpenRegularFile(path));
  if (!file) return false;
  char tag[kTagSize] = {};
  return std::fread(tag, 1, kTagSize, file.get()) == kTagSize &&
         std::strncmp(tag, kTagPage, kTagSize) == 0;
}

}  // namespace

std::string RecoveryDirectory() {
  return QStringToPath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)) + "/recovery";
}

RecoverySession::RecoverySession(std::string dir) : dir_(std::move(dir)) {
  MakePrivateDirectory(dir_);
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

RecoverySession::Snapshot RecoverySession::TakeSnapshot(Editor& ed) {
  Snapshot s;
  // The name the diagram had: its full path when it was saved or opened.
  s.name = ed.doc.bNamed == 1 ? "1\n" + FullPathOf(ed, ed.doc.szFileName) + "\n" : std::string("0\nUntitled\n");
  s.diagram = DiagramFileBytes(ed);
  return s;
}

bool RecoverySession::WriteSnapshot(const Snapshot& snapshot, std::string* error) {
  if (lockFd_ < 0) {
    if (error) *error = "cannot lock a file in " + dir_;
    return false;
  }
  // The name goes first: a copy is found by its diagram file, which must
  // never stand without its name, also when the editor dies in between.
  if (!WritePrivateFile(name_, snapshot.name, error) || !WritePrivateFile(diagram_, snapshot.diagram, error))
    return false;
  hasCopy_ = true;
  return true;
}

bool RecoverySession::Write(Editor& ed, std::string* error) { return WriteSnapshot(TakeSnapshot(ed), error); }

void RecoverySession::Remove() {
  if (!hasCopy_) return;
  RemoveQuietly(diagram_);
  RemoveQuietly(name_);
  hasCopy_ = false;
}

std::vector<RecoverySession::Orphan> RecoverySession::FindOrphans(const std::string& dir) {
  std::vector<Orphan> found;
  std::set<std::string> copies, leftovers;  // stems with a copy; stems with only a lock or a name
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir, ec)) {
    const fs::path p = entry.path();
    const std::string stem = (p.parent_path() / p.stem()).string();
    std::error_code typeEc;
    if (p.extension() == ".ov1" && entry.is_regular_file(typeEc))
      copies.insert(stem);
    else if (p.extension() == ".lock" || p.extension() == ".name")
      leftovers.insert(stem);
  }
  // What editors that are gone left without a copy: their lock and name
  // files, deleted while their lock is held here.
  for (const std::string& stem : leftovers) {
    if (copies.count(stem)) continue;
    int fd = LockFile(stem + ".lock");
    if (fd < 0) continue;  // a running editor
    RemoveQuietly(stem + ".name");
    RemoveQuietly(stem + ".lock");
    Unlock(fd);
  }
  for (const std::string& stem : copies) {
    // A copy whose lock anyone still holds belongs to a running editor.
    int fd = LockFile(stem + ".lock");
    if (fd < 0) continue;
    Orphan o;
    o.diagram = stem + ".ov1";
    o.lockFd = fd;
    std::ifstream name(stem + ".name");
    std::string named, fileName;
    std::getline(name, named);
    std::getline(name, fileName);
    o.named = named == "1" && MayRestoreUnder(fileName);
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
