#include "app/app.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>

#include "app/build_cmd.h"
#include "app/dump_cmd.h"
#include "app/editorstart.h"
#include "app/export_cmd.h"
#include "app/installdirs.h"
#include "app/toolargs.h"

namespace orv {

namespace {

// The sub-commands: each gets argv from its own name on and returns the
// exit status (app/toolargs.h says which). None opens a window or waits for
// input. `orvan NAME --help` prints the usage and help of its row.
struct SubCommand {
  const char* name;
  const char* usage;  // after "orvan "
  const char* help;   // what it does and its options
  int (*run)(int argc, char** argv);
};

const SubCommand kSubCommands[] = {
    {"dump", "dump FILE.ov1 [--routes] [--program-dir DIR] [--password-stdin]",
     "Prints the diagram as JSON on standard output.\n"
     "  --routes              add the route of every connection\n"
     "  --program-dir DIR     look up pictures and libraries in DIR\n"
     "  --password-stdin      the diagram's password on the first line of standard input\n",
     RunDumpCommand},
    {"export", "export FILE.ov1 OUT.(bmp|png|svg|pdf) [--dpi N] [--program-dir DIR] [--password-stdin]",
     "Writes the page as a bitmap (.bmp, .png) or a vector file (.svg, .pdf).\n"
     "  --dpi N               draw a BMP or PNG at N pixels per inch (72 to 1200; 96 by default)\n"
     "  --program-dir DIR     look up pictures and libraries in DIR\n"
     "  --password-stdin      the diagram's password on the first line of standard input\n",
     RunExportCommand},
    {"build", "build FILE.json OUT.ov1 [--program-dir DIR] [--password-stdin]",
     "Writes the diagram file of the JSON that dump writes.\n"
     "  --program-dir DIR     look up pictures in DIR\n"
     "  --password-stdin      the diagram's password on the first line of standard input\n",
     RunBuildCommand},
};

constexpr const char* kExitStatuses =
    "Exit status: 0 when done, 1 when a file could not be read or written,\n"
    "2 on a usage error.\n";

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
      "Sub-commands (they need no display; SUB-COMMAND --help tells more):\n"
      "  --help                 show this text\n"
      "  --version              show the version\n");
  for (const SubCommand& c : kSubCommands) {
    std::printf("  %s\n", c.usage);
    const char* line = c.help;
    const char* end = std::strchr(line, '\n');
    std::printf("                         %.*s\n", static_cast<int>(end ? end - line : std::strlen(line)), line);
  }
  std::printf(
      "\n"
      "dump and export read FILE.json (the JSON of dump) as well as FILE.ov1.\n"
      "A diagram with a password is read by a sub-command only with\n"
      "--password-stdin and the password on the first line of standard input.\n"
      "%s",
      kExitStatuses);
}

void PrintSubCommandHelp(const SubCommand& c) {
  std::printf("Usage: orvan %s\n\n%s\n%s", c.usage, c.help, kExitStatuses);
}

bool AsksForHelp(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--") == 0) return false;
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) return true;
  }
  return false;
}

// The editor's own command line, checked before it needs a display: at
// most one file, and --quit-after-open only with one. A first word that
// names no file and looks like no file name is taken for an unknown
// sub-command. Returns the usage error's status, or 0.
int CheckEditorArguments(int argc, char** argv) {
  constexpr const char* kUsage = "Usage: orvan [FILE.ov1] | orvan --quit-after-open FILE.ov1 | orvan --help\n";
  // Qt's own options, which the window system's part of Qt takes: with a
  // value, and without.
  static const std::set<std::string> kQtWithValue = {
      "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowicon",
      "qwindowtitle", "session", "style", "stylesheet", "display", "geometry"};
  static const std::set<std::string> kQtAlone = {"reverse", "widgetcount", "nograb", "dograb", "sync"};
  int files = 0;
  bool quitAfterOpen = false, options = true;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const std::string name = arg.substr(arg.rfind("--", 0) == 0 ? 2 : 1);
    if (options && arg == "--") {
      options = false;
    } else if (options && arg == "--quit-after-open") {
      quitAfterOpen = true;
    } else if (options && arg.size() > 1 && arg[0] == '-' && kQtWithValue.count(name)) {
      ++i;
    } else if (options && arg.size() > 1 && arg[0] == '-' &&
               (kQtAlone.count(name) || name.rfind("qmljsdebugger=", 0) == 0)) {
    } else if (options && arg.size() > 1 && arg[0] == '-') {
      std::fprintf(stderr, "orvan: unknown option '%s'\n%s", arg.c_str(), kUsage);
      return kToolUsageError;
    } else {
      std::error_code ec;
      if (files == 0 && i == 1 && arg.find_first_of("./") == std::string::npos &&
          !std::filesystem::exists(arg, ec)) {
        std::fprintf(stderr, "orvan: unknown sub-command '%s' (orvan --help lists them)\n", arg.c_str());
        return kToolUsageError;
      }
      ++files;
    }
  }
  if (files > 1 || (quitAfterOpen && files == 0)) {
    std::fprintf(stderr, "orvan: %s\n%s", files > 1 ? "one diagram at a time" : "--quit-after-open needs a file",
                 kUsage);
    return kToolUsageError;
  }
  return 0;
}

bool HasDisplay() {
  auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
  };
  return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
}

// The editor lives in a library of its own (beside the program, or where
// the installation put it), with the window, the dialogs and printing (and the widget, print and CUPS
// libraries they load): the sub-commands start without any of it.
int RunEditorLibrary(int argc, char** argv) {
  if (int usage = CheckEditorArguments(argc, argv)) return usage;
  if (!HasDisplay()) {
    std::fprintf(stderr,
                 "orvan: no display found. Run the editor under a virtual display, e.g.:\n"
                 "  xvfb-run -a %s [FILE.ov1]\n",
                 argv[0]);
    return 1;
  }
  const std::string library = ProgramPlacesOf(ExecutableDir()).editorLibrary;
  void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
  auto run = handle ? reinterpret_cast<int (*)(int, char**)>(dlsym(handle, kEditorEntry)) : nullptr;
  if (!run) {
    std::fprintf(stderr, "orvan: the editor cannot be started: %s\n", dlerror());
    return 1;
  }
  return run(argc, argv);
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
    for (const SubCommand& c : kSubCommands) {
      if (std::strcmp(cmd, c.name) != 0) continue;
      if (AsksForHelp(argc - 1, argv + 1)) {
        PrintSubCommandHelp(c);
        return kToolDone;
      }
      const int status = c.run(argc - 1, argv + 1);
      // The process ends here, its files written and closed, without
      // taking Qt down: the teardown of an application that drew no text
      // would read the whole font configuration only to free it again.
      std::fflush(nullptr);
      std::_Exit(status);
    }
  }
  return RunEditorLibrary(argc, argv);
}

}  // namespace orv
