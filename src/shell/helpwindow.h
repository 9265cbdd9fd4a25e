// The help window: the program's HTML help shown in a rich-text browser of
// the editor's own, so that help works on every machine, with or without a
// web browser installed. One window per main window, shown again (and
// moved to the asked place) at each use.
#pragma once

#include <string>

class QWidget;

namespace orv {

// Shows the HTML file `path` in the help window of `parent` (a top-level
// window of its own when `parent` is null), at the element named `anchor`,
// or at its top when `anchor` is null. False, with nothing shown, when the
// file cannot be read.
bool ShowHelpWindow(QWidget* parent, const std::string& path, const char* anchor);

}  // namespace orv
