// orvan export FILE.ov1 OUT: the page of a diagram file as an image or
// vector file, without a display.
#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "diagram/diagramfile.h"
#include "objects/fonttable.h"
#include "objects/toolbox.h"
#include "output/export.h"
#include "shell/editor.h"

namespace orv {

namespace {

int Usage() {
  std::fprintf(stderr,
               "Usage: orvan export FILE.ov1 OUT.(bmp|png|svg|pdf) [--program-dir DIR]\n");
  return 2;
}

}  // namespace

int RunExportCommand(int argc, char** argv) {
  std::string input, output, programDir;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--program-dir") == 0) {
      if (i + 1 >= argc) return Usage();
      programDir = argv[++i];
    } else if (input.empty()) {
      input = argv[i];
    } else if (output.empty()) {
      output = argv[i];
    } else {
      return Usage();
    }
  }
  if (input.empty() || output.empty()) return Usage();
  if (ExportFormatOf(output) == ExportFormat::Unknown) {
    std::fprintf(stderr, "orvan export: %s: the output name must end in .bmp, .png, .svg or .pdf\n",
                 output.c_str());
    return 1;
  }

  // Fonts and painting need a GUI application, but no display.
  std::unique_ptr<QGuiApplication> app;
  static int qtArgc = 1;
  static char qtName[] = "orvan";
  static char* qtArgv[] = {qtName, nullptr};
  if (!QCoreApplication::instance()) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    app = std::make_unique<QGuiApplication>(qtArgc, qtArgv);
  }

  // A headless editor: message boxes go to standard error and the work goes
  // on as after OK; a password-protected file is read without asking.
  Editor ed;
  // The start values take the first face of the font table; the file's
  // definitions replace them, so the rest of the table is not needed.
  BuildFontTable(ed.fonts, 1);
  ed.ApplyStartValues();
  if (programDir.empty()) programDir = QCoreApplication::applicationDirPath().toStdString();
  if (!programDir.empty() && programDir.back() != '/') programDir += '/';
  ed.doc.szProgramDir = programDir;

  if (!LoadDiagramFile(ed, FullPathOf(ed, input), false)) return 1;
  // Objects placed from the toolbox take their pictures from its table.
  for (Handle h : ed.store.Handles(ChainKind::Objects)) {
    const ObjectRecord* o = ed.store.Object(h);
    if (o && o->kind >= 102 && o->kind <= 112) {
      LoadToolboxTable(ed);
      break;
    }
  }
  std::string error;
  if (!ExportPage(ed, output, &error)) {
    std::fprintf(stderr, "orvan export: %s: %s\n", output.c_str(), error.c_str());
    return 1;
  }
  return 0;
}

}  // namespace orv
