// Shared pieces of the fuzz targets: a headless Qt application, an editor
// whose message boxes go nowhere, and a scratch program directory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace orv {
struct Editor;
}

namespace orv::fuzz {

// Makes the offscreen Qt application once (fonts and images need it).
void EnsureApplication();

// A fresh editor with start values, answering every message box with its
// first button. Its program directory is the build's default one (with the
// library pictures), or ScratchDir() when `scratchProgramDir`.
Editor& FreshEditor(bool scratchProgramDir = false);

// Gives the editor a page bitmap for its page size; false when none could
// be made.
bool MakePage(Editor& ed);

// The build's default program directory (library files and pictures).
std::string DefaultProgramDir();

// A private directory for files the target writes (removed at exit).
const std::string& ScratchDir();

// Writes `bytes` to ScratchDir() + name, replacing the file; returns the
// full path.
std::string WriteScratchFile(std::string_view name, const std::uint8_t* data, std::size_t size);

}  // namespace orv::fuzz
