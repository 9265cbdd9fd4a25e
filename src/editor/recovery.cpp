#include "editor/recovery.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QStandardPaths>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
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

// The first line of a name file in the form that keeps any bytes.
constexpr const char* kNameMagic = "orvan-recovery-name 2";
// Name and lock files are small; anything larger is not ours.
constexpr std::size_t kMaxNameFile = 65536;

// Opens `name` in the folder `dirFd` refusing a link; for reading a file
// that must be a regular file of the user's, -1 otherwise.
int OpenOwnFile(int dirFd, const std::string& name, int flags, mode_t mode = 0600) {
  const int fd = ::openat(dirFd, name.c_str(), flags | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, mode);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Opens (making it) and locks `name` in `dirFd` without waiting; -1 when
// another process holds it or it is not a regular file of the user's. A
// lock file is deleted only by whoever holds its lock; one deleted between
// our open and our lock is made anew, so that the lock held is always on
// the file that stands at `name`.
int LockFile(int dirFd, const std::string& name) {
  for (int attempt = 0; attempt < 8; ++attempt) {
    int fd = OpenOwnFile(dirFd, name, O_RDWR | O_CREAT);
    if (fd < 0) return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      ::close(fd);
      return -1;
    }
    struct stat held {}, named {};
    if (::fstat(fd, &held) == 0 && ::fstatat(dirFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        held.st_dev == named.st_dev && held.st_ino == named.st_ino)
      return fd;
    ::close(fd);
  }
  return -1;
}

void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

void Unlock(int& fd) {
  if (fd < 0) return;
  ::flock(fd, LOCK_UN);
  CloseFd(fd);
}

void RemoveAt(int dirFd, const std::string& name) {
  if (dirFd >= 0) ::unlinkat(dirFd, name.c_str(), 0);
}

// Reads at most kMaxNameFile bytes from `fd` at its start.
bool ReadSmall(int fd, std::string* out) {
  out->clear();
  char buffer[4096];
  for (off_t at = 0;;) {
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    out->append(buffer, static_cast<std::size_t>(n));
    at += n;
    if (out->size() > kMaxNameFile) return false;
  }
}

bool WriteAll(int fd, const std::string& bytes, std::string* error) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (error) *error = std::strerror(n < 0 ? errno : ENOSPC);
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// Replaces `name` in `dirFd` with `bytes` safely, readable and writable by
// the user alone: a new file beside it (never through a link) renamed over
// it once every byte is on disk.
bool WritePrivateFile(int dirFd, const std::string& name, const std::string& bytes, std::string* error) {
  const std::string part = name + ".part";
  ::unlinkat(dirFd, part.c_str(), 0);
  const int fd = ::openat(dirFd, part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (error) *error = std::strerror(errno);
    return false;
  }
  bool ok = WriteAll(fd, bytes, error);
  if (ok && ::fsync(fd) != 0) {
    if (error) *error = std::strerror(errno);
    ok = false;
  }
  if (::close(fd) != 0 && ok) {
    if (error) *error = std::strerror(errno);
    ok = false;
  }
  if (ok && ::renameat(dirFd, part.c_str(), dirFd, name.c_str()) != 0) {
    if (error) *error = std::strerror(errno);
    ok = false;
  }
  if (!ok) ::unlinkat(dirFd, part.c_str(), 0);
  return ok;
}

// True when a copy may be restored under the name `path`: an absolute
// path naming no file, or a diagram file (one that begins with the page
// tag), which saving it replaces. Anything else (a relative name, a
// folder, any other file) would be overwritten by the first save.
bool MayRestoreUnder(const std::string& path) {
  if (path.empty() || path.front() != '/' || path.find('\0') != std::string::npos) return false;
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

// The part of a file name before its first dot: the session's id.
std::string StemOf(const std::string& name) { return name.substr(0, name.find('.')); }

std::string Extension(const std::string& name) {
  const std::size_t dot = name.find('.');
  return dot == std::string::npos ? std::string() : name.substr(dot);
}

// The names in the folder `dirFd`.
std::vector<std::string> Names(int dirFd) {
  std::vector<std::string> names;
  // A descriptor of its own, so that listing starts at the folder's top.
  const int fd = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* d = fd >= 0 ? ::fdopendir(fd) : nullptr;
  if (!d) {
    if (fd >= 0) ::close(fd);
    return names;
  }
  while (const dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(d);
  return names;
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa {}, sb {};
  if (::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0)
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  return a == b;
}

}  // namespace

std::string EncodeRecoveryName(bool named, const std::string& path) {
  return std::string(kNameMagic) + "\n" + (named ? "1" : "0") + "\n" + std::to_string(path.size()) + "\n" + path +
         "\n";
}

bool DecodeRecoveryName(const std::string& text, bool* named, std::string* path) {
  const std::string magic = std::string(kNameMagic) + "\n";
  if (text.rfind(magic, 0) == 0) {
    // The flag, the length of the path, the path's bytes and a line break.
    std::size_t pos = magic.size();
    if (text.size() < pos + 2 || (text[pos] != '0' && text[pos] != '1') || text[pos + 1] != '\n') return false;
    *named = text[pos] == '1';
    pos += 2;
    const std::size_t eol = text.find('\n', pos);
    if (eol == std::string::npos || eol == pos || eol - pos > 9) return false;
    std::size_t length = 0;
    for (std::size_t i = pos; i < eol; ++i) {
      if (text[i] < '0' || text[i] > '9') return false;
      length = length * 10 + static_cast<std::size_t>(text[i] - '0');
    }
    pos = eol + 1;
    if (text.size() != pos + length + 1 || text.back() != '\n') return false;
    *path = text.substr(pos, length);
    return true;
  }
  // Older editors wrote the flag and the path on two lines. A name that
  // held a line break cannot be told from a shorter one there: such a file
  // (more lines than two) does not parse.
  const std::size_t first = text.find('\n');
  if (first != 1 || (text[0] != '0' && text[0] != '1') || text.empty() || text.back() != '\n' ||
      text.find('\n', first + 1) != text.size() - 1)
    return false;
  *named = text[0] == '1';
  *path = text.substr(2, text.size() - 3);
  return true;
}

int OpenRecoveryFolder(const std::string& dir, bool make, std::string* why, bool* refused) {
  why->clear();
  if (refused) *refused = false;
  auto refuse = [&](const std::string& reason) {
    *why = dir + " " + reason;
    if (refused) *refused = true;
    return -1;
  };
  if (dir.empty() || dir.front() != '/') {
    *why = "no data folder";
    return -1;
  }
  if (make) {
    // Missing parents are made private too; existing ones are left alone.
    fs::path made;
    for (const fs::path& part : fs::path(dir)) {
      made /= part;
      if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) break;
    }
  }
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    const int err = errno;
    struct stat st {};
    if (::lstat(dir.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) return refuse("is a link");
    if (err == ENOENT && !make) return -1;
    if (err == ENOTDIR) return refuse("is not a folder");
    *why = dir + ": " + std::strerror(err);
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode)) {
    ::close(fd);
    return refuse("is not a folder");
  }
  if (st.st_uid != ::geteuid()) {
    ::close(fd);
    return refuse("belongs to another user");
  }
  if ((st.st_mode & 022) != 0) {
    ::close(fd);
    return refuse("may be written by other users");
  }
  // A folder of the user's that others may read is closed.
  if ((st.st_mode & 077) != 0) ::fchmod(fd, 0700);
  return fd;
}

namespace {

// The user's data folder as the environment's bytes ($XDG_DATA_HOME, else
// ~/.local/share).
std::string DataHome() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && x[0] == '/') return x;
  if (const char* home = std::getenv("HOME"); home && home[0] == '/') return std::string(home) + "/.local/share";
  return QStringToPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

}  // namespace

std::string RecoveryDirectory() { return DataHome() + "/orvanta/recovery"; }

std::string LegacyRecoveryDirectory() { return DataHome() + "/orvan/recovery"; }

RecoverySession::RecoverySession(std::string dir) : dir_(std::move(dir)) {
  // The process, the moment and the session's number in the process make
  // its own names.
  static std::atomic<int> sessions{0};
  id_ = std::to_string(::getpid()) + "-" + std::to_string(QDateTime::currentMSecsSinceEpoch());
  if (const int n = sessions++; n > 0) id_ += "-" + std::to_string(n);
  diagram_ = dir_ + "/" + id_ + ".ov1";
  dirFd_ = OpenRecoveryFolder(dir_, true, &problem_, &folderRefused_);
  if (dirFd_ < 0) return;
  lockFd_ = LockFile(dirFd_, id_ + ".lock");
  if (lockFd_ < 0) problem_ = "cannot lock a file in " + dir_;
}

RecoverySession::~RecoverySession() {
  Remove();
  Unlock(lockFd_);
  RemoveAt(dirFd_, id_ + ".lock");
  CloseFd(dirFd_);
}

RecoverySession::Snapshot RecoverySession::TakeSnapshot(CanvasContext& cx) {
  Snapshot s;
  // The name the diagram had: its full path when it was saved or opened.
  s.name = cx.doc.bNamed == 1 ? EncodeRecoveryName(true, FullPathOf(cx, cx.doc.szFileName))
                              : EncodeRecoveryName(false, "Untitled");
  s.diagram = DiagramFileBytes(cx);
  return s;
}

bool RecoverySession::WriteSnapshot(const Snapshot& snapshot, std::string* error) {
  if (lockFd_ < 0) {
    if (error) *error = problem_;
    return false;
  }
  // The name goes first: a copy is found by its diagram file, which must
  // never stand without its name, also when the editor dies in between.
  if (!WritePrivateFile(dirFd_, id_ + ".name", snapshot.name, error) ||
      !WritePrivateFile(dirFd_, id_ + ".ov1", snapshot.diagram, error))
    return false;
  hasCopy_ = true;
  return true;
}

bool RecoverySession::Write(CanvasContext& cx, std::string* error) { return WriteSnapshot(TakeSnapshot(cx), error); }

void RecoverySession::Remove() {
  if (!hasCopy_) return;
  RemoveAt(dirFd_, id_ + ".ov1");
  RemoveAt(dirFd_, id_ + ".name");
  hasCopy_ = false;
}

void RecoverySession::PublishOpenFile(const std::string& path) {
  if (lockFd_ < 0) return;
  const std::string text = path.empty() ? std::string() : EncodeRecoveryName(true, path);
  if (::ftruncate(lockFd_, 0) == 0 && !text.empty())
    (void)!::pwrite(lockFd_, text.data(), text.size(), 0);
}

bool RecoverySession::OpenInAnotherEditor(const std::string& path) const {
  if (dirFd_ < 0) return false;
  for (const std::string& name : Names(dirFd_)) {
    if (Extension(name) != ".lock" || StemOf(name) == id_) continue;
    int fd = OpenOwnFile(dirFd_, name, O_RDONLY);
    if (fd < 0) continue;
    // A lock no one holds belongs to an editor that is gone.
    if (::flock(fd, LOCK_SH | LOCK_NB) == 0) {
      Unlock(fd);
      continue;
    }
    std::string text, open;
    bool named = false;
    const bool read = ReadSmall(fd, &text);
    CloseFd(fd);
    if (read && DecodeRecoveryName(text, &named, &open) && named && SameFile(open, path)) return true;
  }
  return false;
}

std::vector<RecoverySession::Orphan> RecoverySession::FindOrphans(const std::string& dir) {
  std::vector<Orphan> found;
  std::string why;
  const int dirFd = OpenRecoveryFolder(dir, false, &why);
  if (dirFd < 0) return found;
  std::set<std::string> copies;                   // stems with a copy
  std::map<std::string, std::vector<std::string>> others;  // stem -> its other files
  for (const std::string& name : Names(dirFd)) {
    const std::string ext = Extension(name);
    struct stat st {};
    if (ext == ".ov1" && ::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
      copies.insert(StemOf(name));
    else if (ext == ".lock" || ext == ".name" || ext == ".ov1.part" || ext == ".name.part")
      others[StemOf(name)].push_back(name);
  }
  // What editors that are gone left without a copy: their lock, name and
  // unfinished files, deleted while their lock is held here.
  for (const auto& [stem, names] : others) {
    if (copies.count(stem)) continue;
    int fd = LockFile(dirFd, stem + ".lock");
    if (fd < 0) continue;  // a running editor (or not a file of ours)
    for (const std::string& name : names)
      if (name != stem + ".lock") RemoveAt(dirFd, name);
    RemoveAt(dirFd, stem + ".lock");
    Unlock(fd);
  }
  for (const std::string& stem : copies) {
    // A copy whose lock anyone still holds belongs to a running editor.
    int lockFd = LockFile(dirFd, stem + ".lock");
    if (lockFd < 0) continue;
    // Only a regular file of the user's is restored.
    int copyFd = OpenOwnFile(dirFd, stem + ".ov1", O_RDONLY);
    if (copyFd < 0) {
      Unlock(lockFd);
      continue;
    }
    Orphan o;
    o.diagram = dir + "/" + stem + ".ov1";
    o.stem = stem;
    o.lockFd = lockFd;
    o.copyFd = copyFd;
    o.dirFd = ::fcntl(dirFd, F_DUPFD_CLOEXEC, 0);
    struct stat st {};
    if (::fstat(copyFd, &st) == 0)
      o.savedAt = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
    std::string text, fileName;
    bool named = false;
    const int nameFd = OpenOwnFile(dirFd, stem + ".name", O_RDONLY);
    const bool parsed = nameFd >= 0 && ReadSmall(nameFd, &text) && DecodeRecoveryName(text, &named, &fileName);
    if (nameFd >= 0) ::close(nameFd);
    o.named = parsed && named && MayRestoreUnder(fileName);
    o.fileName = o.named ? fileName : "Untitled";
    found.push_back(std::move(o));
  }
  ::close(dirFd);
  return found;
}

void RecoverySession::Release(Orphan& orphan) {
  Unlock(orphan.lockFd);
  CloseFd(orphan.copyFd);
  CloseFd(orphan.dirFd);
}

void RecoverySession::Discard(Orphan& orphan) {
  for (const char* ext : {".ov1", ".name", ".ov1.part", ".name.part"}) RemoveAt(orphan.dirFd, orphan.stem + ext);
  if (orphan.lockFd >= 0) RemoveAt(orphan.dirFd, orphan.stem + ".lock");
  Release(orphan);
}

}  // namespace orv
