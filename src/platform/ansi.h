// Text of records and files is 8-bit Windows ANSI (code page 1252); Qt
// speaks Unicode. These convert between the two.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace orv {

QString AnsiToQString(std::string_view text);
// Characters outside the code page become '?'.
std::string QStringToAnsi(const QString& text);

}  // namespace orv
