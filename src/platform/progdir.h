// Files of the program directory by their bare names. Names stored in
// library and diagram files are short names of any letter case; the files on
// disk may differ in case, so the lookup ignores it. A name is always a name
// inside the directory, never a path: one with a separator, a drive colon,
// or "." / ".." is refused.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orv {

// True for a bare file name that may be looked up in a directory.
bool IsPlainFileName(std::string_view name);

// The path of the existing regular file `name` inside `dir` (which may or
// may not end in a separator), matching the name without regard to ASCII
// letter case; an exact match wins. nullopt for a refused name or when no
// such file exists.
std::optional<std::string> FindFileInDirectory(const std::string& dir, std::string_view name);

// The path under which to create `name` inside `dir`: the existing entry
// that matches without regard to case if there is one, else the name as
// given. nullopt for a refused name.
std::optional<std::string> FileTargetInDirectory(const std::string& dir, std::string_view name);

// The whole content of the file `name` inside `dir`; nullopt when the name
// is refused, the file cannot be found or read, or it holds more than
// `maxBytes` (refused before anything is read).
std::optional<std::string> ReadFileInDirectory(const std::string& dir, std::string_view name,
                                               std::uint64_t maxBytes = UINT64_MAX);

// The full path of the running program, as the file system's bytes (Qt's
// own answer is text, which loses bytes that are not UTF-8); empty when it
// cannot be had.
std::string OwnProgramPath();

}  // namespace orv
