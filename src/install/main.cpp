// install: copies Orvanta from the distribution directory it runs from into
// a target directory and adds it to the desktop. Without arguments it opens
// its window; with options it runs as a command (see cli.h).
#include <QApplication>
#include <QDir>
#include <algorithm>
#include <cstdlib>
#include <string>

#include "install/cli.h"
#include "install/installwindow.h"
#include "platform/dialog.h"
#include "platform/msgbox.h"
#include "platform/progdir.h"

int main(int argc, char** argv) {
  using namespace orv::install;
  if (WantsCommandLine(argc, argv)) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("install"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0"));
    return RunCommandLine(argc, argv);
  }

  QApplication app(argc, argv);
  InstallSettings settings;
  // The folder's bytes, also when they are not UTF-8.
  const std::string program = orv::OwnProgramPath();
  const std::size_t slash = program.rfind('/');
  settings.installerDir = slash == std::string::npos ? std::string() : slash == 0 ? "/" : program.substr(0, slash);
  settings.defaultTarget = QDir(QDir::homePath()).filePath(QStringLiteral("orvan")).toStdString();
  // Test hook: a shorter wait between the registration and the end.
  if (const char* ms = std::getenv("ORVAN_INSTALL_EXIT_MS")) settings.exitDelayMs = std::max(0, std::atoi(ms));

  orv::DialogRunner runner;
  orv::QtBoxPresenter boxes;
  InstallerWindow window(runner, boxes, settings);
  boxes.SetOwner(&window);
  window.show();
  return app.exec();
}
