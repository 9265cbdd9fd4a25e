#include "install/uninstall.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>
#include <vector>

#include "install/beneath.h"
#include "install/manifest.h"
#include "install/paths.h"
#include "install/texts.h"
#include "platform/safefile.h"

namespace orv::install {

RemoveOutcome UninstallFiles(const std::string& targetPath, CopyObserver& observer) {
  if (targetPath.empty() || targetPath.front() != '/' || !IsPrintableUtf8(targetPath)) {
    observer.Error(kInvalidTarget);
    return RemoveOutcome::kRefused;
  }
  const std::string target = TidyPath(targetPath);
  // Every path below is taken from this descriptor without following a
  // link; a target that is itself a link is refused.
  Fd targetFd(OpenRealDirectory(target));
  if (!targetFd && (errno == ELOOP || errno == ENOTDIR)) {
    observer.Error(kInvalidTarget);
    return RemoveOutcome::kRefused;
  }
  Manifest manifest;
  if (!targetFd || !ReadManifest(target, &manifest)) {
    observer.Error(Fill(kNotInstalled, {target, kManifestName}));
    return RemoveOutcome::kRefused;
  }

  Manifest left;  // files that could not be removed
  std::set<std::string> folders;
  for (const auto& [rel, sha] : manifest) {
    for (std::size_t slash = rel.find('/'); slash != std::string::npos; slash = rel.find('/', slash + 1))
      folders.insert(rel.substr(0, slash));
    const std::string path = JoinPath(target, rel);
    const Beneath dir = OpenBeneath(targetFd.get(), ParentOf(rel));
    Fd dirFd(dir.fd);
    if (!dir.linked.empty()) {
      // What the link names lies outside the target: never ours to delete.
      observer.Skipped(rel, dir.linked);
      continue;
    }
    if (!dirFd) continue;  // gone already
    const std::string name(BaseOf(rel));
    struct stat st {};
    if (::fstatat(dirFd.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;  // gone already
    // Something else in its place, or other bytes: the user's.
    if (!S_ISREG(st.st_mode) || FileSha256At(dirFd.get(), name) != sha) {
      observer.Kept(rel, "");
      continue;
    }
    observer.Status(Fill(kRemoving, {path}));
    if (::unlinkat(dirFd.get(), name.c_str(), 0) != 0) {
      observer.Error(Fill(kCannotRemove, {path, std::strerror(errno)}));
      left[rel] = sha;
    }
  }

  const std::string manifestPath = JoinPath(target, kManifestName);
  if (!left.empty()) {
    // Named again for another try.
    ReplaceFileNotFollowing(manifestPath, ManifestText(left));
    return RemoveOutcome::kFailed;
  }
  if (::unlinkat(targetFd.get(), kManifestName, 0) != 0 && errno != ENOENT) {
    observer.Error(Fill(kCannotRemove, {manifestPath, std::strerror(errno)}));
    return RemoveOutcome::kFailed;
  }
  // Deepest first; a folder that still holds something stays, and so does
  // one reached through a link.
  std::vector<std::string> order(folders.begin(), folders.end());
  std::sort(order.begin(), order.end(), [](const std::string& a, const std::string& b) {
    return std::count(a.begin(), a.end(), '/') > std::count(b.begin(), b.end(), '/');
  });
  for (const std::string& rel : order) {
    Fd parent(OpenBeneath(targetFd.get(), ParentOf(rel)).fd);
    if (parent) ::unlinkat(parent.get(), std::string(BaseOf(rel)).c_str(), AT_REMOVEDIR);
  }
  targetFd = Fd();
  ::rmdir(target.c_str());
  return RemoveOutcome::kRemoved;
}

}  // namespace orv::install
