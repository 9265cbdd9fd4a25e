// The command-line form for scripted installs:
//
//   install --source DIR --target DIR [--no-desktop]
//
// runs the same checks, copy and desktop registration as the dialog,
// without a window. Progress and errors go to standard error. Exit status:
// 0 when every file was copied (and registered, unless --no-desktop),
// 1 when a check or the copy failed, 2 on a usage error, 3 when the files
// were copied but the desktop registration failed.
#pragma once

#include <QStringList>

namespace orv::install {

// True when the arguments ask for the command-line form rather than the
// window (any option of ours).
bool WantsCommandLine(int argc, char** argv);

// Runs the command line (arguments[0] is the program); needs a
// QCoreApplication.
int RunCommandLine(const QStringList& arguments);

}  // namespace orv::install
