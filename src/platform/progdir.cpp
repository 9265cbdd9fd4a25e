/*
 * Turns a bare name into a path in one directory, for reading or for writing. Both lookups refuse
 * unsuitable names before touching the disk, try cheap direct probes, and list the directory only
 * when those miss. Reading accepts regular files alone, while choosing a write target accepts an
 * entry of any type. File system errors count as no match and are not reported.
 */
#include "platform/progdir.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/ascii.h"
#include "platform/safefile.h"

namespace orv {

namespace fs = std::filesystem;

namespace {

bool IsRegularFile(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);  // follows symbolic links
}

bool Exists(const fs::path& p) {
  std::error_code ec;
  // The link itself is examined, so a dangling link still counts as an entry; one that cannot be
  // examined does not.
  return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

// The entries of `dir` whose names match `name` ignoring case, sorted so
// that the choice among several is always the same.
std::vector<std::string> CaseMatches(const fs::path& dir, std::string_view name) {
  std::vector<std::string> found;
  std::error_code ec;
  // An error ends the listing but keeps the names found so far; an unreadable directory gives
  // none.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::string entry = it->path().filename().string();
    if (EqualsIgnoringAsciiCase(entry, name)) found.push_back(std::move(entry));
  }
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace

bool IsPlainFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // A NUL would end the name early once it is passed to the system as a C string.
  for (char c : name)
    if (c == '/' || c == '\\' || c == ':' || c == '\0') return false;
  return true;
}

std::optional<std::string> FindFileInDirectory(const std::string& dir, std::string_view name) {
  if (!IsPlainFileName(name)) return std::nullopt;
  const fs::path base(dir.empty() ? std::string(".") : dir);
  // The usual cases first, without listing the directory: the name as
  // written and in lower case (our own data files are lower case).
  for (const std::string& candidate : {std::string(name), AsciiLowered(name)}) {
    fs::path p = base / candidate;
    if (IsRegularFile(p)) return p.string();
  }
  // For "Tools.LIB" this is reached once "Tools.LIB" and "tools.lib" have failed; it can find
  // "TOOLS.LIB", passing over directories that match.
  for (const std::string& entry : CaseMatches(base, name)) {
    fs::path p = base / entry;
    if (IsRegularFile(p)) return p.string();
  }
  return std::nullopt;
}

std::optional<std::string> FileTargetInDirectory(const std::string& dir, std::string_view name) {
  if (!IsPlainFileName(name)) return std::nullopt;
  const fs::path base(dir.empty() ? std::string(".") : dir);
  fs::path exact = base / std::string(name);
  if (Exists(exact)) return exact.string();
  std::vector<std::string> matches = CaseMatches(base, name);
  // Byte order puts capitals first, so "DATA.TXT" is chosen before "Data.txt".
  if (!matches.empty()) return (base / matches.front()).string();
  return exact.string();
}

std::optional<std::string> ReadFileInDirectory(const std::string& dir, std::string_view name,
                                               std::uint64_t maxBytes) {
  std::optional<std::string> path = FindFileInDirectory(dir, name);
  if (!path) return std::nullopt;
  return ReadRegularFile(*path, maxBytes);
}

std::string OwnProgramPath() {
  std::string path(4096, '\0');
  const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
  // readlink cuts a long path without an error, so a completely filled buffer is refused: 4095
  // bytes is the longest result.
  if (n <= 0 || static_cast<std::size_t>(n) >= path.size()) return {};
  path.resize(static_cast<std::size_t>(n));
  return path;
}

}  // namespace orv
