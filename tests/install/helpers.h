// Helpers of the installer's tests: small directory trees with bytes and
// modes, a recording copy observer, and the installer program as a process.
#pragma once

#include <sys/types.h>

#include <QProcessEnvironment>
#include <QStringList>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "install/copy.h"

namespace orv::install::test {

struct FileSpec {
  std::string bytes;
  mode_t mode = 0644;
  bool dir = false;
  bool operator==(const FileSpec&) const = default;
};
// Relative path -> contents (directories with dir = true and their mode).
using Tree = std::map<std::string, FileSpec>;

// A fresh directory under /tmp that other users may enter (0755), removed
// at exit: the installer runs as another user in the permission tests.
std::string OpenTempDir();

// Writes `tree` under `root` (made when missing), with exactly its modes.
void WriteTree(const std::string& root, const Tree& tree);
// Reads every file and directory under `root` (a symbolic link as "-> "
// and what it names, not followed).
Tree ReadTree(const std::string& root);
// An installed tree without its manifest (manifest.sha256), to compare
// with the product it was installed from.
Tree WithoutManifest(Tree tree);

// `size` bytes that differ from file to file (seeded by `seed`).
std::string Bytes(std::size_t size, unsigned seed);

// A small product: the editor program, a subdirectory of pictures, an
// empty directory and a private file; the program is larger than three
// copy pieces.
Tree SmallProduct();

// `tree` with the desktop files the installer registers (kept in
// resources/desktop), in its desktop/ folder as the distribution has them.
Tree WithDesktopFiles(Tree tree);

// Records what the copy shows.
class RecordingObserver : public CopyObserver {
 public:
  void Status(const std::string& text) override;
  void Progress(std::uint64_t copied, std::uint64_t total) override;
  void Error(const std::string& text) override { errors.push_back(text); }
  void Kept(const std::string& file, const std::string& newDefault) override { kept.emplace_back(file, newDefault); }
  void Skipped(const std::string& file, const std::string& link) override { skipped.emplace_back(file, link); }
  std::vector<std::string> statuses, errors;
  std::vector<std::pair<std::string, std::string>> skipped;
  std::vector<std::pair<std::string, std::string>> kept;
  std::vector<std::uint64_t> copied;
  std::uint64_t total = 0;
  // Called with each status line before the file is opened.
  std::function<void(const std::string&)> onStatus;
};

// A write hook that fails with ENOSPC once `limit` bytes were written.
WriteFn FillsUpAfter(std::uint64_t limit);

// The installer program as a process.
struct Outcome {
  int status = -1;  // exit code; -1 when it crashed or did not finish
  std::string out, err;
};
// Runs `install args` with `env`; `asOtherUser` runs it as "nobody" when
// the tests run as root, so that directory permissions apply to it.
Outcome RunInstaller(const QStringList& args, const QProcessEnvironment& env, bool asOtherUser = false,
                     int timeoutMs = 120000);

// Permission setup for RunInstaller(..., asOtherUser = true): a directory
// the installer may write into, or one it may only read.
void LetInstallerWrite(const std::string& dir);
void LetInstallerOnlyRead(const std::string& dir);
// Gives every directory below `root` back to the test so it can be removed.
void RestoreOwnership(const std::string& root);

// Runs an outside tool with arguments (no shell). Fails the test when the
// tool is not installed.
Outcome RunTool(const QString& program, const QStringList& args,
                const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment());

}  // namespace orv::install::test
