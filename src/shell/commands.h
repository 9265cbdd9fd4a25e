// The main window's command table: every menu item, toolbar button and
// accelerator ends here as a command id.
#pragma once

namespace orv {

struct Editor;

// Runs command `id`. Ids of parts the editor does not have yet do nothing.
// Afterwards the keyboard focus goes to the canvas unless the toolbar text
// box holds it.
void Command(Editor& ed, int id);
// The work of a command without the undo step and the focus that Command
// puts around it.
void RunCommand(Editor& ed, int id);

// True when `id` is a command the table runs.
bool IsConnectedCommand(int id);

// Toggles an option flag (4020, 4025, 4028, 4030, 1520, 5030, 5020, 4015)
// with its check mark and what follows from it.
void ToggleOption(Editor& ed, int id);


// View > Ruler: shows or removes both rulers, then lays the canvas out
// again.
void ToggleRuler(Editor& ed);

// File > Exit and closing the main window: asks about unsaved changes
// (Yes/No/Cancel). Returns true when the editor ends.
bool ExitEditor(Editor& ed);

// Frees every record, the page bitmap and the edit block, and destroys the
// main window (the end of Exit).
void DestroyEditor(Editor& ed);

// Help > Index and Help > Using Help: the bundled help page in the
// editor's help window, at its top or at `anchor`; 5296 when it cannot be
// read.
void ShowHelpIndex(Editor& ed, const char* anchor = nullptr);

// File > Dos: starts the user's terminal emulator.
void StartTerminal(Editor& ed);

}  // namespace orv
