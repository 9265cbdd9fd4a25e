#include "editor/programfiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <system_error>

#include "editor/resources.h"
#include "platform/ascii.h"
#include "platform/progdir.h"
#include "platform/safefile.h"

namespace orv {

namespace fs = std::filesystem;

namespace {

// An absolute path from the environment, or empty.
std::string AbsoluteEnv(const char* name) {
  const char* value = std::getenv(name);
  return value && value[0] == '/' ? std::string(value) : std::string();
}

// Makes `dir` and the folders above it that are missing, each new one for
// its owner alone (as the base directory rules ask of a data folder).
bool MakeUserDir(const std::string& dir) {
  std::error_code ec;
  if (fs::is_directory(dir, ec)) return true;
  const fs::path path = fs::path(dir).lexically_normal();
  fs::path at;
  for (const fs::path& part : path) {
    at /= part;
    if (part.empty() || at == at.root_path()) continue;
    if (::mkdir(at.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return fs::is_directory(dir, ec);
}

}  // namespace

std::string UserDataDirFor(const std::string& programDir, bool installed) {
  if (programDir.empty()) return {};
  if (!installed && ::access(programDir.c_str(), W_OK) == 0) return {};
  std::string data = AbsoluteEnv("XDG_DATA_HOME");
  if (data.empty()) {
    const std::string home = AbsoluteEnv("HOME");
    if (home.empty()) return {};
    data = home + "/.local/share";
  }
  std::string dir = (fs::path(data) / "orvanta").lexically_normal().string();
  std::error_code ec;
  if (fs::equivalent(dir, programDir, ec)) return {};
  return dir + "/";
}

std::optional<std::string> ProgramFilePath(const Resources& res, std::string_view name) {
  if (!res.szUserDir.empty())
    if (std::optional<std::string> mine = FindFileInDirectory(res.szUserDir, name)) return mine;
  return FindFileInDirectory(res.szProgramDir, name);
}

std::optional<std::string> ProgramFileTarget(const Resources& res, std::string_view name) {
  if (res.szUserDir.empty()) return FileTargetInDirectory(res.szProgramDir, name);
  if (!IsPlainFileName(name) || !MakeUserDir(res.szUserDir)) return std::nullopt;
  return FileTargetInDirectory(res.szUserDir, name);
}

std::optional<std::string> ReadProgramFile(const Resources& res, std::string_view name, std::uint64_t maxBytes) {
  // A copy of the user's that cannot be read is not passed over for the
  // installed one: the next write would replace it unseen.
  if (!res.szUserDir.empty() && FindFileInDirectory(res.szUserDir, name))
    return ReadFileInDirectory(res.szUserDir, name, maxBytes);
  return ReadFileInDirectory(res.szProgramDir, name, maxBytes);
}

bool WriteProgramFile(const Resources& res, std::string_view name, std::string_view bytes) {
  std::optional<std::string> path = ProgramFileTarget(res, name);
  return path && WriteFileAtomically(*path, bytes);
}

std::vector<std::string> ProgramFileNames(const Resources& res,
                                          const std::function<bool(const std::string& name)>& keep) {
  auto list = [&](const std::string& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
      std::error_code typeEc;
      if (!it->is_regular_file(typeEc)) continue;
      std::string name = it->path().filename().string();
      if (keep(name)) names.push_back(std::move(name));
    }
    return names;
  };
  if (res.szUserDir.empty()) return list(res.szProgramDir);
  // The user's files hide the installed ones of the same name.
  std::vector<std::string> names = list(res.szUserDir);
  std::set<std::string> mine;
  for (const std::string& name : names) mine.insert(AsciiLowered(name));
  for (std::string& name : list(res.szProgramDir))
    if (!mine.count(AsciiLowered(name))) names.push_back(std::move(name));
  return names;
}

}  // namespace orv
