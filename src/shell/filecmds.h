// The File menu's diagram commands: New (the unsaved-changes question, then
// the PAGE dialog in its New form), Open, Save and Save As.
#pragma once

namespace orv {

struct Editor;

// Returns the PAGE dialog's result, or 0 when the diagram had to be kept
// because saving it first did not happen.
int CommandNew(Editor& ed);

// File > Open, File > Save and File > Save As. Return 1 when a diagram was
// opened or saved.
int CommandOpen(Editor& ed);
int CommandSave(Editor& ed);
int CommandSaveAs(Editor& ed);

}  // namespace orv
