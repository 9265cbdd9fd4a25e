// The program's string table: messages, toolbar bitmap names and menu help
// texts, looked up by number.
#pragma once

#include <string>

namespace orv {

// The text of string `number`, or nullptr when the table has none.
const char* LoadStringText(int number);

// Like LoadStringText, but as a string of at most 127 characters (the size
// of the buffer strings are loaded into), empty when there is none.
std::string LoadString(int number);

}  // namespace orv
