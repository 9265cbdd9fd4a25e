// The source and target of an installation: absolute directory paths, and
// the checks they pass before anything is written.
#pragma once

#include <string>
#include <string_view>

namespace orv::install {

// The editor program the source must hold, and the icon beside it.
inline constexpr const char* kEditorName = "orvan";
inline constexpr const char* kIconName = "orvan.png";

// `path` with repeated slashes collapsed and trailing slashes dropped
// ("/opt//orvan/" is "/opt/orvan"; "/" stays "/").
std::string TidyPath(std::string_view path);

// `dir` + "/" + `name`, without a doubled slash when `dir` is "/".
std::string JoinPath(std::string_view dir, std::string_view name);

// True when `text` is valid UTF-8 without control characters: a path that
// can be written into a desktop entry and typed back.
bool IsPrintableUtf8(std::string_view text);

// The checks run on OK, in order; returns the message of the first that
// fails, or an empty string when all pass:
//   the source is an absolute path            -> "Invalid source drive"
//   the target is an absolute, printable path -> "Invalid Target Drive"
//   neither is the other, nor inside it       -> "Source and Target Drive cannot be the same"
//     (after following symbolic links, so "/opt/orvan" and a link to it
//     are the same)
//   the source holds the editor program       -> "Invalid Source Drive specified."
std::string CheckPaths(const std::string& source, const std::string& target);

}  // namespace orv::install
