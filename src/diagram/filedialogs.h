// The OPEN dialog (choosing a diagram file to open, to save to or to link
// to) and the PASSWORD dialog. The functions that run them are declared in
// diagram/diagramfile.h.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/dialog.h"

namespace orv {

struct Editor;

const DialogTemplate& OpenTemplate();
const DialogTemplate& PasswordTemplate();

// The OPEN dialog: 1 when a name was chosen, 2 when cancelled. `done`
// tells whether the save or open of the mode succeeded (always true in
// Link To mode once a name was chosen).
int RunFileDialog(Editor& ed, void* parent, bool& done);

// DOS-style file pattern: "*" any run of characters, "?" one character,
// letters of either case alike.
bool MatchesPattern(std::string_view name, std::string_view pattern);

// The list of the OPEN dialog for a directory: matching files, then
// "[..]" (except at the root) and the subdirectories as "[name]". Hidden
// entries (names starting with ".") are left out.
std::vector<std::string> DirectoryListing(const std::string& dir, std::string_view pattern);

}  // namespace orv
