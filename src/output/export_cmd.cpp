// orvan export FILE.ov1 OUT: the page of a diagram file as an image or
// vector file, without a display.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "objects/fonttable.h"
#include "objects/toolbox.h"
#include "output/export.h"
#include "shell/editor.h"
#include "shell/headless.h"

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

  std::unique_ptr<QGuiApplication> app = StartHeadlessApplication();
  // A headless editor: message boxes go to standard error and the work goes
  // on as after OK; a password-protected file is read without asking.
  Editor ed;
  // The start values take the first face of the font table; the file's
  // definitions replace them, so the rest of the table is not needed.
  BuildFontTable(ed.fonts, 1);
  if (!OpenHeadless(ed, input, programDir)) return 1;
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
