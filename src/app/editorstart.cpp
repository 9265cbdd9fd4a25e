#include "app/editorstart.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <memory>
#include <string>

#include "app/headless.h"
#include "app/installdirs.h"
#include "editor/editor.h"
#include "editor/programfiles.h"
#include "editor/recovery.h"
#include "platform/ansi.h"
#include "platform/msgbox.h"
#include "platform/progdir.h"
#include "shell/mainwindow.h"
#include "shell/settings.h"
#include "shell/startup.h"

namespace orv {

int RunEditor(int argc, char** argv) {
  QApplication app(argc, argv);
  QCommandLineParser parser;
  QCommandLineOption quitAfterOpenOption("quit-after-open");
  parser.addOption(quitAfterOpenOption);
  // An editor started by another one for a recovery copy the user chose.
  QCommandLineOption restoreCopyOption("restore-copy", "", "COPY");
  restoreCopyOption.setFlags(QCommandLineOption::HiddenFromHelp);
  parser.addOption(restoreCopyOption);
  if (!parser.parse(ArgumentList(argc, argv)) || parser.positionalArguments().size() > 1) {
    std::fprintf(stderr, "Usage: orvan [FILE.ov1] | orvan --quit-after-open FILE.ov1 | orvan --help\n");
    return 2;
  }
  const bool quitAfterOpen = parser.isSet(quitAfterOpenOption);
  std::string file =
      parser.positionalArguments().isEmpty() ? std::string() : QStringToPath(parser.positionalArguments().front());
  // Named from where the program was started: the OPEN dialog may start
  // in another folder, the one it was left in last time.
  if (!file.empty()) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(file, ec);
    if (!ec) file = absolute.string();
  }
  if (quitAfterOpen && file.empty()) {
    std::fprintf(stderr, "Usage: orvan --quit-after-open FILE.ov1\n");
    return 2;
  }

  Editor ed;
  auto boxes = std::make_shared<QtBoxPresenter>();
  ed.res.SetBoxes(boxes);
  MainWindowOptions options;
  const ProgramPlaces places = ProgramPlacesOf(ExecutableDir());
  options.programDir = places.programDir;
  options.userDir = UserDataDirFor(places.programDir, places.installed);
  if (!quitAfterOpen) {
    // Unsaved work is kept in the user's data folder, a change at most a
    // few seconds after it was made; ORVAN_RECOVERY_SECONDS sets that delay
    // (for tests).
    options.recoveryDir = RecoveryDirectory();
    options.settingsFile = UserSettingsFile();
    options.legacyRecoveryDir = LegacyRecoveryDirectory();
    options.restoreCopy = QStringToPath(parser.value(restoreCopyOption));
    if (const char* s = std::getenv("ORVAN_RECOVERY_SECONDS"); s && std::atoi(s) > 0)
      options.recoveryDelayMs = std::atoi(s) * 1000;
  }
  if (quitAfterOpen) {
    // Nobody is there to answer the PASSWORD dialog: Cancel, said on
    // standard error.
    options.startPasswordGate = [file](const PageDefinition&) {
      std::fprintf(stderr, "orvan: %s: the diagram has a password; the PASSWORD dialog was answered with Cancel\n",
                   file.c_str());
      return false;
    };
  }
  MainWindow w(ed, options);
  if (!w.started()) return 1;
  boxes->SetOwner(&w);
  if (quitAfterOpen) {
    // Nobody is there to answer a box: messages go to standard error.
    ed.res.SetBoxes(std::make_shared<ConsoleBoxPresenter>());
    w.OpenAfterStart(file);
    w.show();
    // Past the logo at once; the open draws the page, the canvas paints it,
    // then the editor ends (1 when the file could not be opened).
    int status = 0;
    QTimer::singleShot(0, &w, [&] {
      w.FinishLogo();
      if (ed.doc.szFileName != file) status = 1;
      QTimer::singleShot(0, &app, &QCoreApplication::quit);
    });
    app.exec();
    return status;
  }
  if (!file.empty()) w.OpenAfterStart(file);
  w.show();
  return app.exec();
}

}  // namespace orv
