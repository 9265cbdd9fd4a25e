// The ABOUT dialog of the Help menu.
#pragma once

#include "platform/dialog.h"

namespace orv {

struct Editor;

// The ABOUT template: logo button 100, static text 1880, the copyright and
// licence line kAboutLicence, OK button 1.
inline constexpr int kAboutLicence = 1881;
const DialogTemplate& AboutTemplate();

// Runs the ABOUT dialog modally; OK or Cancel closes it.
int ShowAbout(Editor& ed);

}  // namespace orv
