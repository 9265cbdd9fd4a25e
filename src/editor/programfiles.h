// Files of the program directory (`szProgramDir`) by their bare names:
// the lookups of platform/progdir.h in the editor's program directory.
//
// A program directory the editor does not write (one the user cannot
// write, or the shared data of an installed program) has the user's own
// folder beside it, `szUserDir` ($XDG_DATA_HOME/orvanta/): the library
// files, templates and pictures are looked up there first, and every file
// the editor writes goes there. Without a user folder (a writable program
// directory: the build folder, an installation by the installer) the
// program directory alone is read and written.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

struct Resources;

// The user folder for `programDir`: empty when the program directory is
// written itself (it can be written and is not `installed`), else
// $XDG_DATA_HOME/orvanta/ (~/.local/share/orvanta/ by default), ending in a
// separator. Empty too when no home is known, or when that folder is the
// program directory itself.
std::string UserDataDirFor(const std::string& programDir, bool installed);

// The path of the existing file `name` (letter case ignored), the user's
// copy first, or nullopt for a refused name or a missing file.
std::optional<std::string> ProgramFilePath(const Resources& res, std::string_view name);
// The path under which to create `name`: in the user folder when there is
// one (made when missing), else in the program directory; nullopt for a
// refused name or a user folder that cannot be made.
std::optional<std::string> ProgramFileTarget(const Resources& res, std::string_view name);
// The whole content of the file `name` (the user's copy when there is one);
// nullopt when the name is refused, the file cannot be found or read, or it
// is larger than `maxBytes`.
std::optional<std::string> ReadProgramFile(const Resources& res, std::string_view name,
                                           std::uint64_t maxBytes = UINT64_MAX);
// Replaces the file `name` at ProgramFileTarget with `bytes` safely (a
// temporary file renamed over it): on failure the old file stays whole.
// The installed file is never touched. Shows no message; returns whether
// the file was written.
bool WriteProgramFile(const Resources& res, std::string_view name, std::string_view bytes);

// The names of the regular files of the user folder and the program
// directory that `keep` accepts, each name once (the user's spelling when
// both hold it, letter case ignored), in no particular order.
std::vector<std::string> ProgramFileNames(const Resources& res,
                                          const std::function<bool(const std::string& name)>& keep);

}  // namespace orv
