// The ABOUT dialog of the Help menu.
#pragma once

#include "editor/dialogcontext.h"
#include "platform/dialog.h"

namespace orv {


// The ABOUT template: logo button 100, static text 1880, the copyright and
// licence line kAboutLicence, OK button 1.
inline constexpr int kAboutLicence = 1881;
const DialogTemplate& AboutTemplate();

// Runs the ABOUT dialog modally; OK or Cancel closes it.
int ShowAbout(DialogContext ui);

}  // namespace orv
