// The editor with its window: what `orvan` runs without a sub-command. It
// is built into a library of its own (the editor library, with the window,
// the dialogs and printing), which the program loads only then.
#pragma once

namespace orv {

// The library's file name (beside the program, or in the private library
// folder of an installation: app/installdirs.h), and the name of its entry
// (a function like RunEditor).
inline constexpr char kEditorLibrary[] = "liborvan_gui.so";
inline constexpr char kEditorEntry[] = "orvan_run_editor";

// Starts the editor (on the file named by the arguments) and runs it until
// it ends; returns the exit status. A display is there.
int RunEditor(int argc, char** argv);

}  // namespace orv
