#include "app/app.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "app/dump_cmd.h"
#include "app/export_cmd.h"
#include "app/headless.h"
#include "editor/editor.h"
#include "editor/recovery.h"
#include "platform/ansi.h"
#include "shell/mainwindow.h"
#include "shell/startup.h"

namespace orv {

namespace {

// The sub-commands: each gets argv from its own name on and returns the
// exit status. None opens a window or waits for input.
struct SubCommand {
  const char* name;
  const char* usage;
  int (*run)(int argc, char** argv);
};

const SubCommand kSubCommands[] = {
    {"dump", "dump FILE.ov1 [--routes] [--program-dir DIR] [--password-stdin]\n"
             "                         print the diagram as JSON, with --routes also\n"
             "                         the route of every connection",
     RunDumpCommand},
    {"export", "export FILE.ov1 OUT [--program-dir DIR] [--password-stdin]\n"
               "                         write the page as OUT.bmp, .png, .svg or .pdf",
     RunExportCommand},
};

void PrintHelp() {
  std::printf(
      "Usage: orvan [FILE.ov1]\n"
      "       orvan --quit-after-open FILE.ov1\n"
      "       orvan SUB-COMMAND ...\n"
      "\n"
      "Without a sub-command, starts the Orvanta diagram editor (on FILE.ov1\n"
      "when given). With --quit-after-open the editor opens FILE.ov1 at once\n"
      "(no logo), draws it and ends: for measuring its start-up and memory.\n"
      "\n"
      "Sub-commands (they need no display):\n"
      "  --help                 show this text\n"
      "  --version              show the version\n");
  for (const SubCommand& c : kSubCommands) std::printf("  %s\n", c.usage);
  std::printf(
      "\n"
      "A diagram with a password is read by a sub-command only with\n"
      "--password-stdin and the password on the first line of standard input.\n");
}

bool HasDisplay() {
  auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
  };
  return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
}

int RunEditor(int argc, char** argv) {
  if (!HasDisplay()) {
    std::fprintf(stderr,
                 "orvan: no display found. Run the editor under a virtual display, e.g.:\n"
                 "  xvfb-run -a %s [FILE.ov1]\n",
                 argv[0]);
    return 1;
  }
  QApplication app(argc, argv);
  QCommandLineParser parser;
  QCommandLineOption quitAfterOpenOption("quit-after-open");
  parser.addOption(quitAfterOpenOption);
  if (!parser.parse(ArgumentList(argc, argv)) || parser.positionalArguments().size() > 1) {
    std::fprintf(stderr, "Usage: orvan [FILE.ov1] | orvan --quit-after-open FILE.ov1 | orvan --help\n");
    return 2;
  }
  const bool quitAfterOpen = parser.isSet(quitAfterOpenOption);
  const std::string file =
      parser.positionalArguments().isEmpty() ? std::string() : QStringToPath(parser.positionalArguments().front());
  if (quitAfterOpen && file.empty()) {
    std::fprintf(stderr, "Usage: orvan --quit-after-open FILE.ov1\n");
    return 2;
  }

  Editor ed;
  auto boxes = std::make_shared<QtBoxPresenter>();
  ed.SetBoxes(boxes);
  MainWindowOptions options;
  options.programDir = ProgramDirOf(QStringToPath(QCoreApplication::applicationFilePath()));
  if (!quitAfterOpen) {
    // Unsaved work is kept in the user's data folder, a change at most a
    // few seconds after it was made; ORVAN_RECOVERY_SECONDS sets that delay
    // (for tests).
    options.recoveryDir = RecoveryDirectory();
    if (const char* s = std::getenv("ORVAN_RECOVERY_SECONDS"); s && std::atoi(s) > 0)
      options.recoveryDelayMs = std::atoi(s) * 1000;
  }
  MainWindow w(ed, options);
  if (!w.started()) return 1;
  boxes->SetOwner(&w);
  if (quitAfterOpen) {
    // Nobody is there to answer a box: messages go to standard error.
    ed.SetBoxes(std::make_shared<ConsoleBoxPresenter>());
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

}  // namespace

int RunProgram(int argc, char** argv) {
  if (argc >= 2) {
    const char* cmd = argv[1];
    if (std::strcmp(cmd, "--help") == 0 || std::strcmp(cmd, "-h") == 0) {
      PrintHelp();
      return 0;
    }
    if (std::strcmp(cmd, "--version") == 0 || std::strcmp(cmd, "-v") == 0) {
      std::printf("orvan %s\n", ORVAN_VERSION);
      return 0;
    }
    for (const SubCommand& c : kSubCommands)
      if (std::strcmp(cmd, c.name) == 0) return c.run(argc - 1, argv + 1);
  }
  return RunEditor(argc, argv);
}

}  // namespace orv
