#include "app/export_cmd.h"

#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "app/headless.h"
#include "app/toolargs.h"
#include "editor/editor.h"
#include "objects/toolbox.h"
#include "output/export.h"

namespace orv {

int RunExportCommand(int argc, char** argv) {
  QCommandLineParser parser;
  QCommandLineOption dpiOption("dpi", "Draw a BMP or PNG at N pixels per inch (72 to 1200; 96 by default).", "N");
  parser.addOption(dpiOption);
  ToolArgs args;
  constexpr const char* kUsage =
      "orvan export FILE.ov1 OUT.(bmp|png|svg|pdf) [--dpi N] [--program-dir DIR] [--password-stdin]";
  if (!ParseToolArgs(parser, argc, argv, 2, kUsage, args)) return kToolUsageError;
  const std::string& output = args.rest.front();
  const ExportFormat format = ExportFormatOf(output);
  if (format == ExportFormat::Unknown)
    return ToolUsageError("orvan export: " + output + ": the output name must end in .bmp, .png, .svg or .pdf",
                          kUsage);
  int dpi = 96;
  if (parser.isSet(dpiOption)) {
    bool number = false;
    const QString given = parser.value(dpiOption);
    dpi = given.toInt(&number);
    if (!number || dpi < kMinExportDpi || dpi > kMaxExportDpi)
      return ToolUsageError("orvan export: --dpi " + given.toStdString() + ": the resolution must be a whole number from " +
                                std::to_string(kMinExportDpi) + " to " + std::to_string(kMaxExportDpi),
                            kUsage);
    if (format != ExportFormat::Bmp && format != ExportFormat::Png)
      return ToolUsageError("orvan export: " + output +
                                ": --dpi applies to .bmp and .png (SVG and PDF are drawn at actual size)",
                            kUsage);
  }

  StartHeadlessApplication();
  // A headless editor: message boxes go to standard error and the work goes
  // on as after OK.
  // No font table: it gives only the start values of new records' styles,
  // and nothing is added to the diagram here.
  Editor ed;
  if (!OpenHeadless(ed, args.input, "export")) return kToolFileError;
  // Objects placed from the toolbox take their pictures from its table.
  for (Handle h : ed.doc.store.Handles(ChainKind::Objects)) {
    const ObjectRecord* o = std::as_const(ed.doc.store).Object(h);
    if (o && o->kind >= 102 && o->kind <= 112) {
      LoadToolboxTable(ed);
      break;
    }
  }
  std::string error;
  if (!ExportPage(ed, output, &error, dpi)) {
    std::fprintf(stderr, "orvan export: %s: %s\n", output.c_str(), error.c_str());
    return kToolFileError;
  }
  return kToolDone;
}

}  // namespace orv
