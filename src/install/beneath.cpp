/*
 * Walks a relative path one openat at a time, holding one folder open at each step, splits such
 * paths into folder and name, and owns descriptors through Fd.
 */
#include "install/beneath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace orv::install {

namespace {

constexpr int kDirFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

}  // namespace

int OpenRealDirectory(const std::string& path) { return ::open(path.c_str(), kDirFlags); }

Beneath OpenBeneath(int rootFd, std::string_view rel) {
  Beneath out;
  // The walk closes each folder it leaves, so it starts from a duplicate and rootFd stays open; an
  // empty rel returns that duplicate.
  int fd = ::fcntl(rootFd, F_DUPFD_CLOEXEC, 0);
  std::size_t pos = 0;
  while (fd >= 0 && pos < rel.size()) {
    std::size_t end = rel.find('/', pos);
    if (end == std::string_view::npos) end = rel.size();
    const std::string part(rel.substr(pos, end - pos));
    const int next = ::openat(fd, part.c_str(), kDirFlags);
    if (next < 0) {
      // Saved because fstatat and close may overwrite errno; the caller must see why openat
      // failed.
      const int err = errno;
      struct stat st {};
      if (::fstatat(fd, part.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
        out.linked = std::string(rel.substr(0, end));
      else if (err == ENOENT)
        out.missing = true;
      ::close(fd);
      errno = err;
      return out;
    }
    ::close(fd);
    fd = next;
    // For "a/b" pos goes 0, 2, 4; 4 is past the size 3 and ends the loop.
    pos = end + 1;
  }
  out.fd = fd;
  return out;
}

std::string_view ParentOf(std::string_view rel) {
  const std::size_t slash = rel.rfind('/');
  return slash == std::string_view::npos ? std::string_view() : rel.substr(0, slash);
}

std::string_view BaseOf(std::string_view rel) {
  const std::size_t slash = rel.rfind('/');
  return slash == std::string_view::npos ? rel : rel.substr(slash + 1);
}

Fd::~Fd() {
  if (fd_ >= 0) ::close(fd_);
}

Fd& Fd::operator=(Fd&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.release();
  }
  return *this;
}

}  // namespace orv::install
