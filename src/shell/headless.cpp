/*
 * Starts Qt without a display and loads a diagram into an editor that has no window.
 */
#include "shell/headless.h"

#include <QCoreApplication>
#include <cstdlib>

#include "diagram/diagramfile.h"
#include "shell/editor.h"

namespace orv {

std::unique_ptr<QGuiApplication> StartHeadlessApplication() {
  if (QCoreApplication::instance()) return nullptr;
  // Static because QGuiApplication keeps referring to argc and argv for its whole life, which goes
  // beyond this call.
  static int argc = 1;
  static char name[] = "orvan";
  static char* argv[] = {name, nullptr};
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  return std::make_unique<QGuiApplication>(argc, argv);
}

bool OpenHeadless(Editor& ed, const std::string& file, const std::string& programDir) {
  ed.ApplyStartValues();
  std::string dir = programDir;
  if (dir.empty() && QCoreApplication::instance())
    dir = QCoreApplication::applicationDirPath().toStdString();
  if (!dir.empty() && dir.back() != '/') dir += '/';
  ed.doc.szProgramDir = dir;
  return LoadDiagramFile(ed, FullPathOf(ed, file), false);
}

}  // namespace orv
