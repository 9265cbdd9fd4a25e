// Room for a window's caption: window managers draw the title bar in their
// own (usually bold) font beside the window menu and their buttons, and cut
// the caption of a window narrower than that.
#pragma once

#include <QString>

namespace orv {

// The width a top-level window needs for `caption` to show whole in its
// title bar with `buttons` title-bar buttons beside it: the caption in the
// bold application font, and room two text lines wide for the window menu
// and for each button.
int CaptionWidth(const QString& caption, int buttons);

}  // namespace orv
