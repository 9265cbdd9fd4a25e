// Text entries that take only what a diagram can store: the characters of
// the Windows-1252 code page. A character outside it, typed or pasted, does
// not appear (the others typed or pasted with it do); the first one an
// entry refuses is told once, so that the user learns why.
#pragma once

#include <QString>
#include <functional>

class QLineEdit;

namespace orv {

// Whether the code point has a byte in Windows-1252.
bool IsAnsiCharacter(char32_t c);

// `text` without the characters Windows-1252 cannot hold. `*cursor` (when
// given) moves back by those removed before it; `*refused` (when given and
// something was removed) is the first of them.
QString KeepAnsiCharacters(const QString& text, int* cursor = nullptr, char32_t* refused = nullptr);

// Told the first character an entry refuses.
using RefusedCharacter = std::function<void(char32_t)>;

// Makes `edit` refuse what Windows-1252 cannot hold; `refused` is called
// at the first refusal of each entry (until ResetAnsiEntry).
void KeepAnsiEntry(QLineEdit* edit, RefusedCharacter refused);
// The entry starts anew: its next refusal is told again.
void ResetAnsiEntry(QLineEdit* edit);

}  // namespace orv
