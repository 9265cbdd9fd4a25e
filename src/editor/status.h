// The status bar's texts: the options summary, the help text of a command,
// the selected object's style and link, the selected shape's kind; and the
// text kept while a menu is open.
#pragma once

#include <string>

#include "diagram/records.h"

namespace orv {

struct Editor;

// Status texts are held in 128 bytes: at most 127 characters.
constexpr std::size_t kStatusTextMax = 127;

// Sets the status text; the bar is repainted only when the text changed.
void SetStatusText(Editor& ed, const std::string& text);

// "Default Object on,Connection off,Shape on. Tran.Text off. Position unLocked."
std::string OptionsSummary(const DefaultDefinition& d);
void ShowOptionsSummary(Editor& ed);

// The help text of a command, string `helpString` of the string table. A
// command without a help text (0) puts back the text saved when the menu
// opened. The shell calls it once the status bar exists.
void ShowHelp(Editor& ed, int helpString);

// A menu of the menu bar opened: keep the status text. Closing it without a
// help text highlighted shows the kept text again (ShowHelp(ed, 0)).
void MenuOpened(Editor& ed);
void MenuClosed(Editor& ed);

// The selected object's style summary and link; the selected shape's kind.
// Both keep the text they replace.
void ShowObjectInfo(Editor& ed);
void ShowShapeName(Editor& ed);

// The toolbar text box and the selection. An object was selected: the box
// is enabled, shows the text of the object selected last, and takes the
// focus. The selection was removed: the box is disabled.
void ShowSelectedText(Editor& ed);
void DisableTextBox(Editor& ed);
// A text entry refused character `c`, which a diagram cannot store: "The
// character U+2192 cannot be stored in a diagram".
void ShowRefusedCharacter(Editor& ed, char32_t c);

// The name of a shape kind as the status bar shows it ("" for none).
std::string ShapeKindName(int kind);

}  // namespace orv
