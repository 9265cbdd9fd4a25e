// The four message routines and the numeric field checks. Every box of the
// program goes through the editor's box presenter.
#pragma once

#include <string>

#include "diagram/records.h"
#include "platform/msgbox.h"

namespace orv {

struct Resources;

// The box for message `number` without showing it: caption, text, style.
BoxRequest MessageBoxFor(int number);

// Error form (OK, stop icon) for numbers of 5000 and above, warning form
// (OK and Cancel) below. Returns the button.
int ShowMessage(const Resources& res, int number);
// The same, about the file `subject` (the command-line tools name it).
int ShowMessageAbout(const Resources& res, int number, const std::string& subject);
// Yes/No prompt; returns IDYES or IDNO.
int Ask(const Resources& res, int number);
// Yes/No/Cancel prompt; returns IDYES, IDNO or IDCANCEL.
int AskWithCancel(const Resources& res, int number);
// Message `number` in the box ShowMessage or Ask gives it, with the file
// name `path` (its bytes shown as the window shows paths) in place of its
// "%s".
int ShowMessageNaming(const Resources& res, int number, const std::string& path);
int AskNaming(const Resources& res, int number, const std::string& path);
// A ready text: error form when kind >= 5000, warning form otherwise.
int ShowText(const Resources& res, int kind, const std::string& text);

// Numeric field checks. CheckFormat with kind 1 accepts digits with an
// optional leading minus (and the empty text); other kinds accept anything.
bool CheckFormat(const Resources& res, const std::string& text, int kind);
// low <= value <= high, else message 8001 with the bounds.
bool CheckRange(const Resources& res, int value, int low, int high);
// Decimal conversion with an optional leading minus, to 16 bits.
i16 ToNumber(const std::string& text);
// Decimal value as atoi reads it (leading blanks, a sign, digits up to the
// first other character; 0 without digits), kept within 16 bits.
i16 AtoiNumber(const std::string& text);

}  // namespace orv
