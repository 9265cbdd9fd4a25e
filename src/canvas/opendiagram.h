// Opening a diagram by name in place of the current one: a path the user
// chose or started with, or the file an object links to; and saving it
// under a name the OPEN dialog chooses, or first when it has changes.
#pragma once

#include <string>
#include <string_view>

#include "editor/diagramio.h"

namespace orv {

struct CanvasContext;

// Opens the diagram at `path` in place of the current one (through `gate`
// when it has a password) and redraws the whole page. On failure the
// current diagram stays, under its own name. Returns true when the diagram
// was opened.
bool OpenDiagramNamed(CanvasContext& cx, const std::string& path, const PasswordGate& gate);

// Following an object's link: after the unsaved-changes question, opens the
// diagram named `linkFile` from the directory of the current diagram (the
// name is matched without regard to letter case and must be a bare file
// name). On failure `szFileName` keeps the current diagram's name. Returns
// 1 when the linked diagram was opened (and the whole page redrawn).
int FollowLinkFile(CanvasContext& cx, std::string_view linkFile);

// Saves the diagram as `path` (SaveDiagram under that name); when nothing
// was written it keeps its old name. Returns whether it was saved.
bool SaveDiagramUnder(CanvasContext& cx, const std::string& path);

// Save As: the OPEN dialog in Save mode; the diagram is saved under the
// name chosen before the dialog closes (a save that writes nothing keeps
// the dialog open, under the old name). Returns 1 when it was saved.
int SaveDiagramAs(CanvasContext& cx);

// The unsaved-changes question (1000) of Open, New and following a link:
// on Yes the diagram is saved (under its name, or through Save As).
// Returns false when the user wanted it saved but it was not (the save
// failed or the dialog was cancelled): the caller must then keep the
// diagram.
bool SaveChangesFirst(CanvasContext& cx);

}  // namespace orv
