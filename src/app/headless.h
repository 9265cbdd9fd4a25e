// What the sub-commands (dump, export) share: Qt without a display, their
// command line, and a diagram file opened in an editor without a window.
#pragma once

#include <QGuiApplication>
#include <QStringList>
#include <memory>
#include <string>
#include <vector>

namespace orv {

struct Editor;

// Fonts and painting need a GUI application, but no display: starts one on
// the offscreen platform (unless QT_QPA_PLATFORM names another) for the
// rest of the process, unless the process already has an application.
void StartHeadlessApplication();

// The arguments of a sub-command as Qt reads them: each as path text
// (platform/ansi.h), which QStringToPath turns back into its bytes.
QStringList ArgumentList(int argc, char** argv);

// What a sub-command opens: the diagram file, the program directory for
// its pictures, and whether the password comes on standard input.
struct ToolInput {
  std::string file;
  std::string programDir;
  bool passwordFromStdin = false;
};

// The first line of standard input without its line end: the password
// that --password-stdin hands a sub-command. False, with nothing kept, when
// the line is longer than 256 bytes (the rest is not read).
bool ReadPasswordLine(std::string* line);

// Opens `input.file` in `ed`: start values, the program directory (as
// given, else the program's own directory when there is an application),
// then the file. A diagram with a password is read only with the right
// password on the first line of standard input (at most 256 bytes; a
// longer line is refused unread); otherwise "password required", "wrong
// password" or "password line longer than 256 bytes" goes to standard
// error. Other messages go
// to the editor's boxes. Returns whether the file was read.
bool OpenHeadless(Editor& ed, const ToolInput& input, const char* tool);

}  // namespace orv
