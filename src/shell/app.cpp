#include "shell/app.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <cstring>
#include <string>

#include "output/export.h"
#include "shell/dump_cmd.h"
#include "shell/editor.h"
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
    {"dump", "dump FILE.ov1 [--routes] [--program-dir DIR]\n"
             "                         print the diagram as JSON, with --routes also\n"
             "                         the route of every connection",
     RunDumpCommand},
    {"export", "export FILE.ov1 OUT [--program-dir DIR]\n"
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
      "  --help                 show this text\n");
  for (const SubCommand& c : kSubCommands) std::printf("  %s\n", c.usage);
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
  Editor ed;
  auto boxes = std::make_shared<QtBoxPresenter>();
  ed.SetBoxes(boxes);
  MainWindowOptions options;
  options.programDir = ProgramDirOf(QCoreApplication::applicationFilePath().toStdString());
  MainWindow w(ed, options);
  if (!w.started()) return 1;
  boxes->SetOwner(&w);
  const bool quitAfterOpen = argc >= 3 && std::strcmp(argv[1], "--quit-after-open") == 0;
  if (quitAfterOpen) {
    // Nobody is there to answer a box: messages go to standard error.
    ed.SetBoxes(std::make_shared<ConsoleBoxPresenter>());
    w.OpenAfterStart(argv[2]);
    w.show();
    // Past the logo at once; the open draws the page, the canvas paints it,
    // then the editor ends (1 when the file could not be opened).
    int status = 0;
    QTimer::singleShot(0, &w, [&] {
      w.FinishLogo();
      if (ed.doc.szFileName != argv[2]) status = 1;
      QTimer::singleShot(0, &app, &QCoreApplication::quit);
    });
    app.exec();
    return status;
  }
  if (argc >= 2) w.OpenAfterStart(argv[1]);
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
    for (const SubCommand& c : kSubCommands)
      if (std::strcmp(cmd, c.name) == 0) return c.run(argc - 1, argv + 1);
  }
  return RunEditor(argc, argv);
}

}  // namespace orv
