// Copying the product from the source directory into the target directory.
//
// The copy never leaves a half-installed program that looks whole. Every
// file is first copied into a temporary directory inside the target
// (".orvan-install-XXXXXX"), in pieces of 10,240 bytes, with its permission
// bits, and flushed to disk. Only when every byte is there are the files
// moved into place one by one with rename(), the editor program last; a
// failure while moving puts the files that were already moved back and
// restores the ones they replaced. Files of the target that the product
// does not hold are left alone. A target created by this run is removed
// again when the copy fails.
//
// Nothing is written through a symbolic link: the target and every folder
// of the product in it are reached from a descriptor of the target one
// component at a time without following links, and a target, or a folder
// of the product in it, that is a link is refused ("Invalid Target Drive")
// before anything is written. A product file whose place holds a link has
// the link replaced (a user file there is kept as the user's).
//
// The user's own changes survive a re-installation: the target's manifest
// (manifest.h) tells which files were installed with which bytes. A user
// file (a library, diagram, template or picture of the program directory)
// whose bytes differ from those installed, or that the manifest does not
// name and that differs from the new one, is kept; the new default goes
// beside it as NAME.new. The manifest is written anew last.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <sys/types.h>

namespace orv::install {

inline constexpr std::size_t kPieceSize = 10240;

// What the user is shown while the copy runs.
class CopyObserver {
 public:
  virtual ~CopyObserver() = default;
  // The status line: "Copying SOURCE to TARGET ...." before each file.
  virtual void Status(const std::string& text) = 0;
  // After each piece: bytes copied so far and the expected total.
  virtual void Progress(std::uint64_t copied, std::uint64_t total) = 0;
  // A failure, as an error box.
  virtual void Error(const std::string& text) = 0;
  // After a successful copy, for each file the user had changed: it was
  // kept, and the new default is `newDefault` beside it (both relative to
  // the target).
  virtual void Kept(const std::string& /*file*/, const std::string& /*newDefault*/) {}
  // A file left alone because a folder on its way (`link`, relative to the
  // target) is a symbolic link: whatever it names lies outside the target.
  virtual void Skipped(const std::string& /*file*/, const std::string& /*link*/) {}
};

// Test hook: writes the bytes of the copied files (default ::write). A hook
// that fails with ENOSPC after some bytes plays a file system that fills up.
using WriteFn = std::function<ssize_t(int fd, const void* data, std::size_t size)>;

enum class CopyOutcome {
  kRefused,  // a check failed or the target could not be prepared; nothing written
  kFailed,   // the copy failed; the target is as it was before
  kCopied,   // every file is in place
};

// Runs the checks of CheckPaths, creates the target when it is missing (one
// level: its parent must exist) and copies the tree of `source` into it.
// Every failure is reported to `observer` before the result is returned.
CopyOutcome InstallFiles(const std::string& source, const std::string& target, CopyObserver& observer,
                         const WriteFn& write = {});

// The bar and the percentage shown for `copied` of `total` bytes: the bar's
// right edge for a bar `width` pixels wide, and the whole percent (both
// full when the total is zero and never past full).
int BarRight(std::uint64_t copied, std::uint64_t total, int width);
int Percent(std::uint64_t copied, std::uint64_t total);

}  // namespace orv::install
