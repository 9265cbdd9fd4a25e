// Text of records and files is 8-bit Windows ANSI (code page 1252); Qt
// speaks Unicode. These convert between the two wherever record text meets
// Qt (drawing, dialogs, message boxes, the text box, the dump). File paths
// are not record text: they are the file system's bytes, converted by the
// path pair below.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace orv {

QString AnsiToQString(std::string_view text);
// Characters outside the code page become '?'.
std::string QStringToAnsi(const QString& text);

// A path's bytes as text to show and edit (titles, lists, dialog fields),
// and back, byte for byte: UTF-8 is decoded; a byte that is not UTF-8, and
// a control character, shows as "\xHH" (two upper-case hex digits), and
// so does a backslash that "x" and two hex digits follow. QStringToPath
// reads "\xHH" (any case) as that byte, so that
// QStringToPath(PathToQString(bytes)) == bytes for any bytes. The text is
// for people: a Qt file call needs the bytes (open them with the POSIX or
// std::filesystem calls, never QFile on this text).
QString PathToQString(std::string_view path);
std::string QStringToPath(const QString& path);
// A path as record text (Windows-1252) for a message box: shown as the
// window shows it, characters outside the code page as '?'.
std::string PathToAnsi(std::string_view path);

}  // namespace orv
