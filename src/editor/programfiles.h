// Files of the program directory (`szProgramDir`) by their bare names:
// the lookups of platform/progdir.h in the editor's program directory.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orv {

struct Editor;

// The path of the existing file `name` (letter case ignored), or nullopt
// for a refused name or a missing file.
std::optional<std::string> ProgramFilePath(const Editor& ed, std::string_view name);
// The path under which to create `name`; nullopt for a refused name.
std::optional<std::string> ProgramFileTarget(const Editor& ed, std::string_view name);
// The whole content of the file `name`; nullopt when the name is refused,
// the file cannot be found or read, or it is larger than `maxBytes`.
std::optional<std::string> ReadProgramFile(const Editor& ed, std::string_view name,
                                           std::uint64_t maxBytes = UINT64_MAX);
// Replaces the file `name` with `bytes` safely (a temporary file renamed
// over it): on failure the old file stays whole. Shows no message; returns
// whether the file was written.
bool WriteProgramFile(const Editor& ed, std::string_view name, std::string_view bytes);

}  // namespace orv
