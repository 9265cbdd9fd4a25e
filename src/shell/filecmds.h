// File > New: the unsaved-changes question, then the PAGE dialog in its New
// form. (Open, Save and Save As are the diagram file's commands.)
#pragma once

namespace orv {

struct Editor;

// Returns the PAGE dialog's result, or 0 when the diagram had to be kept
// because saving it first did not happen.
int CommandNew(Editor& ed);

}  // namespace orv
