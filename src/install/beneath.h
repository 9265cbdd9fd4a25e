// Folders below the target reached one component at a time from a
// descriptor of the target, never through a symbolic link: a link planted
// in the target (TARGET/res pointing elsewhere) cannot make the copy write,
// or the removal delete, anything outside it.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

namespace orv::install {

// Opens the real directory `path` (a target the user named) without
// following a link at its last component; -1 with errno set otherwise
// (ELOOP for a link, ENOTDIR for another kind of file).
int OpenRealDirectory(const std::string& path);

// What OpenBeneath met.
struct Beneath {
  int fd = -1;          // the folder, open; -1 when it could not be reached
  std::string linked;   // the first component (relative to the root) that is a link
  bool missing = false; // a component does not exist
};

// Opens the folder `rel` ("" for the root itself, "a/b" for deeper ones)
// below the open directory `rootFd`, component by component with
// O_NOFOLLOW. The caller closes the descriptor it gets.
Beneath OpenBeneath(int rootFd, std::string_view rel);

// The folder part of a relative path ("" when it has none) and its name.
std::string_view ParentOf(std::string_view rel);
std::string_view BaseOf(std::string_view rel);

// Closes a descriptor when it goes out of scope.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd();
  Fd(Fd&& other) noexcept : fd_(other.release()) {}
  Fd& operator=(Fd&& other) noexcept;
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  explicit operator bool() const { return fd_ >= 0; }

 private:
  int fd_;
};

}  // namespace orv::install
