// Text of records and files is 8-bit Windows ANSI (code page 1252); Qt
// speaks Unicode. These convert between the two wherever record text meets
// Qt (drawing, dialogs, message boxes, the text box, the dump). File paths
// are not record text: they are bytes in the local 8-bit encoding of the
// file system, converted by the path pair below.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace orv {

QString AnsiToQString(std::string_view text);
// Characters outside the code page become '?'.
std::string QStringToAnsi(const QString& text);

QString PathToQString(std::string_view path);
std::string QStringToPath(const QString& path);
// A path as record text (Windows-1252) for a message box: shown as the
// window shows it, characters outside the code page as '?'.
std::string PathToAnsi(std::string_view path);

}  // namespace orv
