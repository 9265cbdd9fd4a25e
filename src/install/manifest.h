// What an installation put into its target: "manifest.sha256" in the
// target, one line per file in the layout sha256sum writes and reads (so
// `sha256sum -c manifest.sha256` run in the target checks the files): the
// SHA-256 of the bytes installed, two blanks, the path relative to the
// target. A re-installation reads it to tell the files the user changed
// from the ones it put there; the uninstallation removes what it lists.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace orv::install {

inline constexpr const char* kManifestName = "manifest.sha256";

// Relative path -> SHA-256 in lower-case hex.
using Manifest = std::map<std::string, std::string>;

std::string ManifestText(const Manifest& manifest);
// The entries of a manifest's text. Lines that do not parse and paths that
// would leave the target (absolute, empty, "." or ".." parts) are skipped.
Manifest ParseManifest(std::string_view text);
// The manifest of `target`; false when it has none (or it cannot be read).
bool ReadManifest(const std::string& target, Manifest* manifest);

// A relative path that stays inside the directory it is taken from.
bool IsInsidePath(std::string_view rel);

// The SHA-256 of bytes and of a regular file's contents (empty when the
// file cannot be read).
std::string Sha256Hex(std::string_view bytes);
std::string FileSha256(const std::string& path);
// The same for the file `name` in the open directory `dirFd`; a link at
// `name` gives an empty result unless `followLink`.
std::string FileSha256At(int dirFd, const std::string& name, bool followLink = false);

// The files the editor's user changes: the libraries, diagrams, templates
// and pictures directly in the program directory (*.dat, *.ov1, *.stp,
// *.bmp, any case). A re-installation keeps such a file when the user
// changed it and puts the new one beside it.
bool IsUserFile(std::string_view rel);

// Where the new default of a kept user file goes: NAME.new.
std::string NewDefaultName(std::string_view rel);

}  // namespace orv::install
