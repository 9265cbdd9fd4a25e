#include "app/dump_cmd.h"

#include <cstdio>
#include <memory>

#include "app/dumpjson.h"
#include "app/headless.h"
#include "app/toolargs.h"
#include "editor/editor.h"

namespace orv {

int RunDumpCommand(int argc, char** argv) {
  QCommandLineParser parser;
  QCommandLineOption routesOption("routes", "Add the route of every connection.");
  parser.addOption(routesOption);
  ToolArgs args;
  if (!ParseToolArgs(parser, argc, argv, 1,
                     "orvan dump FILE.ov1 [--routes] [--program-dir DIR] [--password-stdin]", args))
    return kToolUsageError;
  const bool routes = parser.isSet(routesOption);
  // Drawing needs fonts and so a GUI application, on no display.
  if (routes) StartHeadlessApplication();
  // A headless editor: no window, no font table; messages go to standard
  // error.
  Editor ed;
  if (!OpenHeadless(ed, args.input, "dump")) return kToolFileError;
  DrawnRoutes drawn;
  if (routes && !DrawRoutes(ed, &drawn)) return kToolFileError;
  // The text goes out as it is made: a large diagram's JSON is many times
  // the size of its file. Its exact form: `orvan build` makes the file of it.
  if (!WriteDiagramJson(ed, routes ? &drawn : nullptr, stdout, DumpForm::Exact) || std::fflush(stdout) != 0) {
    std::fprintf(stderr, "orvan dump: standard output: the JSON could not be written\n");
    return kToolFileError;
  }
  return kToolDone;
}

}  // namespace orv
