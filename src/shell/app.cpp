#include "shell/app.h"

#include <QApplication>
#include <QMainWindow>
#include <cstdio>
#include <cstring>
#include <string>

#include "objects/fonttable.h"
#include "shell/editor.h"

namespace orv {

namespace {

void PrintHelp() {
  std::printf(
      "Usage: orvan [FILE.ov1]\n"
      "       orvan SUB-COMMAND ...\n"
      "\n"
      "Without a sub-command, starts the Orvanta diagram editor (on FILE.ov1\n"
      "when given).\n"
      "\n"
      "Sub-commands (they need no display):\n"
      "  --help                 show this text\n");
}

int RunEditor(int argc, char** argv) {
  QApplication app(argc, argv);
  Editor ed;
  BuildFontTable(ed.fonts);
  ed.ApplyStartValues();
  QMainWindow w;
  w.setWindowTitle(QString::fromStdString(ed.doc.szAppTitle));
  w.resize(800, 600);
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
  }
  return RunEditor(argc, argv);
}

}  // namespace orv
