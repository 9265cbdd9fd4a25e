#include "platform/progdir.h"

#include <QFile>
#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/ansi.h"
#include "platform/ascii.h"

namespace orv {

namespace fs = std::filesystem;

namespace {

bool IsRegularFile(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);  // follows symbolic links
}

bool Exists(const fs::path& p) {
  std::error_code ec;
  return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

// The entries of `dir` whose names match `name` ignoring case, sorted so
// that the choice among several is always the same.
std::vector<std::string> CaseMatches(const fs::path& dir, std::string_view name) {
  std::vector<std::string> found;
  std::error_code ec;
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
  if (!matches.empty()) return (base / matches.front()).string();
  return exact.string();
}

std::optional<std::string> ReadFileInDirectory(const std::string& dir, std::string_view name,
                                               std::uint64_t maxBytes) {
  std::optional<std::string> path = FindFileInDirectory(dir, name);
  if (!path) return std::nullopt;
  QFile file(PathToQString(*path));
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  // Too large is refused at once, before reading.
  if (static_cast<std::uint64_t>(file.size()) > maxBytes) return std::nullopt;
  QByteArray bytes = file.readAll();
  if (static_cast<std::uint64_t>(bytes.size()) > maxBytes) return std::nullopt;
  if (file.error() != QFileDevice::NoError) return std::nullopt;
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace orv
