// The platform's page and printer set-up dialog.
#pragma once

class QPrinter;

namespace orv {

// Shows Qt's page set-up for `printer` (paper, orientation, margins and the
// queue's own options) modally over `parent` (a QWidget*, may be null) and
// returns when it closes: true when the user accepted it, and then the
// printer holds the settings chosen.
bool RunPrinterSetupDialog(QPrinter& printer, void* parent);

}  // namespace orv
