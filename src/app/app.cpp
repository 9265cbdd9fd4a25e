#include "app/app.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/dump_cmd.h"
#include "app/editorstart.h"
#include "app/export_cmd.h"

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
    {"export", "export FILE.ov1 OUT [--dpi N] [--program-dir DIR] [--password-stdin]\n"
               "                         write the page as OUT.bmp, .png, .svg or .pdf;\n"
               "                         --dpi N draws a BMP or PNG at N pixels per inch",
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

// The editor lives in a library of its own beside the program, with the
// window, the dialogs and printing (and the widget, print and CUPS
// libraries they load): the sub-commands start without any of it.
int RunEditorLibrary(int argc, char** argv) {
  if (!HasDisplay()) {
    std::fprintf(stderr,
                 "orvan: no display found. Run the editor under a virtual display, e.g.:\n"
                 "  xvfb-run -a %s [FILE.ov1]\n",
                 argv[0]);
    return 1;
  }
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  const std::string library = (error ? std::string(".") : self.parent_path().string()) + "/" + kEditorLibrary;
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
