// The help window: the program's HTML help shown in a rich-text browser of
// the editor's own, so that help works on every machine, with or without a
// web browser installed. One window per main window, shown again (and
// moved to the asked place) at each use.
//
// It shows only the help page and the pages (.html, .htm) beside it in its
// folder, read by their bytes and never through a link; it loads nothing
// from elsewhere (no other local file, no remote image or style sheet). A
// web link (http, https, mailto) starts the browser only after the user
// agreed.
#pragma once

#include <functional>
#include <string>

class QWidget;

namespace orv {

// What the help window asks of its caller when a web link is followed:
// whether to open it (the user is asked), and the opening. Without them
// the user is asked in a box of the window's own and the desktop opens it.
struct HelpLinkHandlers {
  std::function<bool(const std::string& url)> confirm;
  std::function<void(const std::string& url)> open;
};

// Shows the HTML file `path` in the help window of `parent` (a top-level
// window of its own when `parent` is null), at the element named `anchor`,
// or at its top when `anchor` is null. False, with nothing shown, when the
// file cannot be read.
bool ShowHelpWindow(QWidget* parent, const std::string& path, const char* anchor,
                    const HelpLinkHandlers& links = {});

}  // namespace orv
