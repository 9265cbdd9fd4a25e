// The File menu's diagram commands: New (the unsaved-changes question, then
// the PAGE dialog in its New form), Open, Save and Save As.
#pragma once

#include <string>

namespace orv {

struct Editor;

// Returns the PAGE dialog's result, or 0 when the diagram had to be kept
// because saving it first did not happen.
int CommandNew(Editor& ed);

// File > New's and File > Page Setup's page: the PAGE dialog in form 1000
// (New) or 1060 (Setup); after OK its page becomes the diagram's (New also
// empties the diagram, names it Untitled and makes the page bitmap anew),
// and the canvas is laid out again. Either way the page text's old area is
// drawn again. Returns the dialog's result (1 OK, 2 Cancel).
int CommandPage(Editor& ed, int form);

// File > Open, File > Save and File > Save As. Return 1 when a diagram was
// opened or saved.
int CommandOpen(Editor& ed);
// Opens the diagram at `path` as File > Open opens the one chosen: the
// unsaved-changes question first, the password prompt when it has one (a
// file dropped on the window). Returns 1 when it was opened.
int CommandOpenFile(Editor& ed, const std::string& path);

// File > Open Recent: the `index`-th recent diagram, after the
// unsaved-changes question; one that is gone is taken off the list with
// 5296 naming it.
int CommandOpenRecent(Editor& ed, int index);
int CommandSave(Editor& ed);
int CommandSaveAs(Editor& ed);

}  // namespace orv
