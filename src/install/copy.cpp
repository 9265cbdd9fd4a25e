#include "install/copy.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <vector>

#include <QCryptographicHash>

#include "install/beneath.h"
#include "install/manifest.h"
#include "install/paths.h"
#include "install/texts.h"
#include "platform/safefile.h"

namespace orv::install {

namespace fs = std::filesystem;

int BarRight(std::uint64_t copied, std::uint64_t total, int width) {
  if (width <= 0) return 0;
  if (total == 0 || copied >= total) return width;
  return static_cast<int>(copied * static_cast<std::uint64_t>(width) / total);
}

int Percent(std::uint64_t copied, std::uint64_t total) {
  if (total == 0 || copied >= total) return 100;
  return static_cast<int>(copied * 100 / total);
}

namespace {

// One entry of the source tree, by its path relative to the source.
struct Entry {
  std::string rel;
  bool dir = false;
  mode_t mode = 0;
  std::uint64_t size = 0;
  std::string sha;  // of the bytes copied
};

std::string Reason(int err) { return std::strerror(err); }

class Copier {
 public:
  Copier(const std::string& source, const std::string& target, CopyObserver& observer, const WriteFn& write)
      : source_(source), target_(target), observer_(observer), write_(write) {}
  ~Copier();

  CopyOutcome Run();

 private:
  bool Scan(const std::string& rel);
  // The folders of the product that the target holds already are real
  // folders, not links; else "Invalid Target Drive".
  bool CheckTargetFolders();
  bool CheckSpace();
  bool CopyFile(Entry& e);
  bool WriteAll(int fd, const char* data, std::size_t size, const std::string& shownPath);
  bool Commit();
  // The open folder of the target that holds `rel`.
  int FolderOf(const std::string& rel) const { return dirFds_.at(std::string(ParentOf(rel))); }
  // The name a file of the product takes in its folder: its own, or beside
  // the user's changed file of that name (which is then listed in kept_).
  std::string DestinationOf(const Entry& e);
  bool WriteManifest();
  void Rollback();
  void RemoveStaging();

  std::string SourcePath(const std::string& rel) const { return rel.empty() ? source_ : JoinPath(source_, rel); }
  std::string TargetPath(const std::string& rel) const { return rel.empty() ? target_ : JoinPath(target_, rel); }
  std::string StagedPath(const std::string& rel) const { return JoinPath(staging_ + "/new", rel); }

  const std::string source_, target_;
  CopyObserver& observer_;
  const WriteFn& write_;

  std::vector<Entry> entries_;
  std::uint64_t total_ = 0, copied_ = 0;
  std::string staging_;
  // The target and each folder of the product in it, open, by relative path.
  std::map<std::string, int> dirFds_;
  int oldFd_ = -1;  // the staging folder of the files replaced

  // What Commit changed, for Rollback: files put in place (in their
  // folder, with the backup of the file each replaced, empty when none) and
  // directories it made.
  struct Moved {
    int dirFd;
    std::string name, backup;
  };
  struct MadeDir {
    int parentFd;
    std::string name;
    mode_t mode;
    int fd;
  };
  std::vector<Moved> moved_;
  std::vector<MadeDir> madeDirs_;

  Manifest old_;  // what the last installation put here (empty without one)
  Manifest new_;  // what this one puts here
  std::vector<std::pair<std::string, std::string>> kept_;  // user file, its new default

 public:
  const std::vector<std::pair<std::string, std::string>>& kept() const { return kept_; }
};

Copier::~Copier() {
  for (const auto& [rel, fd] : dirFds_) ::close(fd);
  if (oldFd_ >= 0) ::close(oldFd_);
}

CopyOutcome Copier::Run() {
  bool createdTarget = false;
  struct stat st {};
  if (::mkdir(target_.c_str(), 0777) == 0) {
    createdTarget = true;
  } else if (errno != EEXIST || ::lstat(target_.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    // A link in the target's place is not followed.
    observer_.Error(errno == EEXIST && S_ISLNK(st.st_mode) ? std::string(kInvalidTarget)
                                                            : Fill(kCannotCreateDirectory, {target_}));
    return CopyOutcome::kRefused;
  }
  auto dropTarget = [&] {
    if (createdTarget) ::rmdir(target_.c_str());
  };
  const int targetFd = OpenRealDirectory(target_);
  if (targetFd < 0) {
    observer_.Error(errno == ELOOP ? std::string(kInvalidTarget) : Fill(kCannotCreateDirectory, {target_}));
    dropTarget();
    return CopyOutcome::kRefused;
  }
  dirFds_[""] = targetFd;

  // The source is read, and the target's folders checked, before anything
  // is written.
  if (!Scan("")) {
    dropTarget();
    return CopyOutcome::kFailed;
  }
  if (!CheckTargetFolders()) {
    dropTarget();
    return CopyOutcome::kRefused;
  }

  std::string pattern = JoinPath(target_, ".orvan-install-XXXXXX");
  if (!::mkdtemp(pattern.data())) {
    observer_.Error(Fill(kCannotWriteDirectory, {target_}));
    dropTarget();
    return CopyOutcome::kRefused;
  }
  staging_ = pattern;

  ReadManifest(target_, &old_);
  bool ok = ::mkdir((staging_ + "/new").c_str(), 0700) == 0 && ::mkdir((staging_ + "/old").c_str(), 0700) == 0;
  if (!ok) observer_.Error(Fill(kCannotWriteDirectory, {target_}));
  ok = ok && CheckSpace();
  for (std::size_t i = 0; ok && i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    if (e.dir) {
      if (::mkdir(StagedPath(e.rel).c_str(), 0700) != 0) {
        observer_.Error(Fill(kCannotCreateDirectory, {TargetPath(e.rel)}));
        ok = false;
      }
    } else {
      ok = CopyFile(e);
    }
  }
  ok = ok && Commit();
  RemoveStaging();
  if (!ok) {
    dropTarget();
    return CopyOutcome::kFailed;
  }
  // Make the new names durable too.
  ::fsync(targetFd);
  return CopyOutcome::kCopied;
}

// Lists the tree below `rel` in name order, directories before their
// contents. Symbolic links to files are copied as the files they name; a
// link to a directory or any other kind of file is refused (copying it could
// loop or block).
bool Copier::Scan(const std::string& rel) {
  const std::string dir = SourcePath(rel);
  DIR* d = ::opendir(dir.c_str());
  if (!d) {
    observer_.Error(Fill(kCannotOpenInput, {dir}));
    return false;
  }
  std::vector<std::string> names;
  while (dirent* ent = ::readdir(d)) {
    std::string name = ent->d_name;
    // The manifest of an installation used as the source is its own.
    if (rel.empty() && name == kManifestName) continue;
    if (name != "." && name != "..") names.push_back(std::move(name));
  }
  ::closedir(d);
  std::sort(names.begin(), names.end());

  for (const std::string& name : names) {
    Entry e;
    e.rel = rel.empty() ? name : rel + "/" + name;
    const std::string path = SourcePath(e.rel);
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
      observer_.Error(Fill(kCannotOpenInput, {path}));
      return false;
    }
    if (S_ISLNK(st.st_mode) && (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))) {
      observer_.Error(Fill(kCannotOpenInput, {path}));
      return false;
    }
    e.mode = st.st_mode & 0777;
    if (S_ISDIR(st.st_mode)) {
      e.dir = true;
      entries_.push_back(e);
      if (!Scan(e.rel)) return false;
    } else if (S_ISREG(st.st_mode)) {
      e.size = static_cast<std::uint64_t>(st.st_size);
      total_ += e.size;
      entries_.push_back(e);
    } else {
      observer_.Error(Fill(kCannotOpenInput, {path}));
      return false;
    }
  }
  return true;
}

bool Copier::CheckTargetFolders() {
  for (const Entry& e : entries_) {
    if (!e.dir) continue;
    const Beneath b = OpenBeneath(dirFds_.at(""), e.rel);
    if (b.fd >= 0) ::close(b.fd);
    if (!b.linked.empty()) {
      observer_.Error(kInvalidTarget);
      return false;
    }
  }
  return true;
}

bool Copier::CheckSpace() {
  std::error_code ec;
  fs::space_info space = fs::space(staging_, ec);
  if (ec || space.available >= total_) return true;
  observer_.Error(Fill(kNotEnoughSpace, {target_, std::to_string((total_ + 1023) / 1024),
                                         std::to_string(space.available / 1024)}));
  return false;
}

bool Copier::WriteAll(int fd, const char* data, std::size_t size, const std::string& shownPath) {
  while (size > 0) {
    ssize_t n = write_ ? write_(fd, data, size) : ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      observer_.Error(Fill(kCannotWriteOutput, {shownPath, Reason(n < 0 ? errno : ENOSPC)}));
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool Copier::CopyFile(Entry& e) {
  const std::string from = SourcePath(e.rel), shown = TargetPath(e.rel);
  observer_.Status(Fill(kCopying, {from, shown}));

  // O_NONBLOCK: a file swapped for a pipe since the scan must not hang the copy.
  int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  struct stat st {};
  if (in < 0 || ::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    if (in >= 0) ::close(in);
    observer_.Error(Fill(kCannotOpenInput, {from}));
    return false;
  }
  int out = ::open(StagedPath(e.rel).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (out < 0) {
    ::close(in);
    observer_.Error(Fill(kCannotOpenOutput, {shown}));
    return false;
  }

  bool ok = true;
  QCryptographicHash sha(QCryptographicHash::Sha256);
  std::vector<char> piece(kPieceSize);
  while (ok) {
    ssize_t n = ::read(in, piece.data(), piece.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      observer_.Error(Fill(kCannotReadInput, {from, Reason(errno)}));
      ok = false;
      break;
    }
    if (n == 0) break;
    ok = WriteAll(out, piece.data(), static_cast<std::size_t>(n), shown);
    if (!ok) break;
    sha.addData(QByteArrayView(piece.data(), n));
    copied_ += static_cast<std::uint64_t>(n);
    observer_.Progress(copied_, total_);
  }
  ::close(in);
  // The permission bits of the source (so the programs stay executable),
  // whatever the umask; then the bytes must reach the disk before the
  // file is moved into place.
  if (ok && (::fchmod(out, e.mode) != 0 || ::fsync(out) != 0)) {
    observer_.Error(Fill(kCannotWriteOutput, {shown, Reason(errno)}));
    ok = false;
  }
  if (::close(out) != 0 && ok) {
    observer_.Error(Fill(kCannotWriteOutput, {shown, Reason(errno)}));
    ok = false;
  }
  if (ok) e.sha = sha.result().toHex().toStdString();
  return ok;
}

std::string Copier::DestinationOf(const Entry& e) {
  const std::string name(BaseOf(e.rel));
  if (!IsUserFile(e.rel)) return name;
  const int dir = FolderOf(e.rel);
  struct stat st {};
  if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return name;
  // A link the user put in a library file's place is the user's too.
  if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) return name;
  const std::string now = S_ISREG(st.st_mode) ? FileSha256At(dir, name) : std::string("link");
  if (now.empty() || now == e.sha) return name;
  auto installed = old_.find(e.rel);
  // Unchanged since it was installed: the new one replaces it.
  if (installed != old_.end() && installed->second == now) return name;
  kept_.emplace_back(e.rel, NewDefaultName(e.rel));
  // The user's file stays "changed" for the next installation too.
  new_[e.rel] = installed != old_.end() ? installed->second : e.sha;
  return NewDefaultName(name);
}

bool Copier::WriteManifest() {
  // Files an earlier installation put here that this one does not hold
  // stay listed, for the uninstallation.
  for (const auto& [rel, sha] : old_) new_.emplace(rel, sha);
  std::string why;
  if (ReplaceFileNotFollowing(JoinPath(target_, kManifestName), ManifestText(new_), &why)) return true;
  observer_.Error(Fill(kCannotWriteOutput, {JoinPath(target_, kManifestName), why}));
  return false;
}

bool Copier::Commit() {
  // The editor program goes last: until it is in place a new target does
  // not look like an installed program.
  std::vector<const Entry*> order;
  const Entry* editor = nullptr;
  for (const Entry& e : entries_) {
    if (!e.dir && e.rel == kEditorName) editor = &e;
    else order.push_back(&e);
  }
  if (editor) order.push_back(editor);

  const int oldFd = OpenRealDirectory(staging_ + "/old");
  if (oldFd < 0) {
    observer_.Error(Fill(kCannotWriteDirectory, {target_}));
    return false;
  }
  oldFd_ = oldFd;
  int backups = 0;
  for (const Entry* e : order) {
    struct stat st {};
    const int parent = FolderOf(e->rel);
    const std::string base(BaseOf(e->rel));
    if (e->dir) {
      // Made or opened in its folder, never through a link.
      const bool made = ::mkdirat(parent, base.c_str(), 0700) == 0;
      const int fd = made || errno == EEXIST ? ::openat(parent, base.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC) : -1;
      if (fd < 0) {
        if (made) ::unlinkat(parent, base.c_str(), AT_REMOVEDIR);
        observer_.Error(Fill(kCannotCreateDirectory, {TargetPath(e->rel)}));
        Rollback();
        return false;
      }
      dirFds_[e->rel] = fd;
      if (made) madeDirs_.push_back({parent, base, e->mode, fd});
      continue;
    }
    const std::string name = DestinationOf(*e);
    const std::string shown = TargetPath(std::string(ParentOf(e->rel)).empty()
                                             ? name
                                             : std::string(ParentOf(e->rel)) + "/" + name);
    if (name == base) new_[e->rel] = e->sha;
    else new_[NewDefaultName(e->rel)] = e->sha;
    Moved m{parent, name, {}};
    if (::fstatat(parent, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
      m.backup = std::to_string(backups++);
      if (S_ISDIR(st.st_mode) || ::renameat(parent, name.c_str(), oldFd, m.backup.c_str()) != 0) {
        observer_.Error(Fill(kCannotOpenOutput, {shown}));
        Rollback();
        return false;
      }
    }
    if (::renameat(AT_FDCWD, StagedPath(e->rel).c_str(), parent, name.c_str()) != 0) {
      if (!m.backup.empty()) ::renameat(oldFd, m.backup.c_str(), parent, name.c_str());
      observer_.Error(Fill(kCannotOpenOutput, {shown}));
      Rollback();
      return false;
    }
    moved_.push_back(m);
  }
  if (!WriteManifest()) {
    Rollback();
    return false;
  }
  // The directories it made take the source's modes only now: a read-only
  // one would have refused the files moved into it.
  for (const MadeDir& d : madeDirs_) ::fchmod(d.fd, d.mode);
  return true;
}

void Copier::Rollback() {
  const int oldFd = oldFd_;
  for (auto it = moved_.rbegin(); it != moved_.rend(); ++it) {
    ::unlinkat(it->dirFd, it->name.c_str(), 0);
    if (!it->backup.empty()) ::renameat(oldFd, it->backup.c_str(), it->dirFd, it->name.c_str());
  }
  moved_.clear();
  for (auto it = madeDirs_.rbegin(); it != madeDirs_.rend(); ++it)
    ::unlinkat(it->parentFd, it->name.c_str(), AT_REMOVEDIR);
  madeDirs_.clear();
}

void Copier::RemoveStaging() {
  if (staging_.empty()) return;
  std::error_code ec;
  fs::remove_all(staging_, ec);
}

}  // namespace

CopyOutcome InstallFiles(const std::string& source, const std::string& target, CopyObserver& observer,
                         const WriteFn& write) {
  if (std::string message = CheckPaths(source, target); !message.empty()) {
    observer.Error(message);
    return CopyOutcome::kRefused;
  }
  Copier copier(TidyPath(source), TidyPath(target), observer, write);
  const CopyOutcome outcome = copier.Run();
  if (outcome == CopyOutcome::kCopied)
    for (const auto& [file, newDefault] : copier.kept()) observer.Kept(file, newDefault);
  return outcome;
}

}  // namespace orv::install
