// What the sub-commands (dump, export) share: Qt without a display, and a
// diagram file opened in an editor without a window.
#pragma once

#include <QGuiApplication>
#include <memory>
#include <string>

namespace orv {

struct Editor;

// Fonts and painting need a GUI application, but no display: one on the
// offscreen platform (unless QT_QPA_PLATFORM names another), or null when
// the process already has an application.
std::unique_ptr<QGuiApplication> StartHeadlessApplication();

// Opens `file` in `ed`: start values, the program directory (`programDir`
// as given, else the program's own directory when there is an
// application), then the file, read without asking for its password.
// Messages go to the editor's boxes. Returns whether the file was read.
bool OpenHeadless(Editor& ed, const std::string& file, const std::string& programDir);

}  // namespace orv
