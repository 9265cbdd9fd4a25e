// Opening a diagram by name in place of the current one: a path the user
// chose or started with, or the file an object links to.
#pragma once

#include <string>
#include <string_view>

#include "editor/diagramio.h"

namespace orv {

struct Editor;

// Opens the diagram at `path` in place of the current one (through `gate`
// when it has a password) and redraws the whole page. On failure the
// current diagram stays, under its own name. Returns true when the diagram
// was opened.
bool OpenDiagramNamed(Editor& ed, const std::string& path, const PasswordGate& gate);

// Following an object's link: after the unsaved-changes question, opens the
// diagram named `linkFile` from the directory of the current diagram (the
// name is matched without regard to letter case and must be a bare file
// name). On failure `szFileName` keeps the current diagram's name. Returns
// 1 when the linked diagram was opened (and the whole page redrawn).
int FollowLinkFile(Editor& ed, std::string_view linkFile);

}  // namespace orv
