// The command-line form for scripted installs:
//
//   install --source DIR --target DIR [--no-desktop]
//   install --uninstall --target DIR [--no-desktop]
//
// runs the same checks, copy and desktop registration as the dialog,
// without a window; or removes an installation: the files its manifest
// lists (those the user changed stay), and its menu entry, icons and MIME
// registration. Progress and errors go to standard error. Exit status: 0
// when every file was copied or removed (and registered or unregistered,
// unless --no-desktop), 1 when a check, the copy or the removal failed, 2
// on a usage error, 3 when the files were copied or removed but the
// desktop registration failed. The directories are taken byte for byte as
// given.
#pragma once

namespace orv::install {

// True when the arguments ask for the command-line form rather than the
// window (any option of ours).
bool WantsCommandLine(int argc, char** argv);

// Runs the command line; needs a QCoreApplication.
int RunCommandLine(int argc, char** argv);

}  // namespace orv::install
