// The status bar's subjects and texts: the options summary, the selected
// object's style and link, the selected shape's kind, a message; and the
// toolbar text box's subject. Code below the shell only says which subject
// the bar and the box show (in the selection); the shell computes their
// texts (editor/chrome.h) and shows them.
#pragma once

#include <string>

#include "diagram/records.h"

namespace orv {

class Document;
struct InteractionState;

// Status texts are held in 128 bytes: at most 127 characters.
constexpr std::size_t kStatusTextMax = 127;

// "Default Object on,Connection off,Shape on. Tran.Text off. Position unLocked."
std::string OptionsSummary(const DefaultDefinition& d);

// The status bar shows the options summary; the selected object's style
// summary and link; the selected shape's kind; message `number` of the
// string table.
void ShowOptionsSummary(InteractionState& sel);
void ShowObjectInfo(InteractionState& sel);
void ShowShapeName(InteractionState& sel);
void ShowNotice(InteractionState& sel, int number);

// The toolbar text box and the selection. An object was selected: the box
// is enabled, shows the text of the object selected last, and takes the
// focus. The selection was removed: the box is disabled.
void ShowSelectedText(InteractionState& sel);
void DisableTextBox(InteractionState& sel);

// The name of a shape kind as the status bar shows it ("" for none).
std::string ShapeKindName(int kind);

// The status bar's text for the subject `sel` holds, at most 127
// characters: the object's and the shape's texts are those of the selected
// ones (the options summary when there is none).
std::string StatusTextOf(const Document& doc, const InteractionState& sel);

}  // namespace orv
