// What a dialog works with: the resources (messages, library files,
// pictures, fonts) and the runner that shows it. A dialog takes copies of
// what it edits and returns what was chosen; it holds nothing else of the
// editor, and its caller applies the choice.
#pragma once

namespace orv {

class DialogRunner;
struct Resources;

struct DialogContext {
  Resources& res;
  DialogRunner& dialogs;
};

}  // namespace orv
