/*
 * Builds a diagram file from a JSON file on the command line. The JSON is read whole, an optional
 * password line is taken from standard input, and BuildDiagramFile makes the complete file in
 * memory together with the list of picture names it uses. The checks that can refuse the job all
 * come before the single write at the end, so a refused run does not touch the output. The picture
 * check sits between building and writing and only reports on standard error; it has no influence
 * on the exit status.
 */
#include "app/build_cmd.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <utility>

#include "app/diagrambuild.h"
#include "app/headless.h"
#include "app/installdirs.h"
#include "app/toolargs.h"
#include "editor/programfiles.h"
#include "platform/progdir.h"
#include "platform/safefile.h"

namespace orv {

namespace fs = std::filesystem;

namespace {

constexpr char kUsage[] = "orvan build FILE.json OUT.ov1 [--program-dir DIR] [--password-stdin]";

void PrintUsage() {
  std::printf(
      "Usage: %s\n"
      "\n"
      "Writes the diagram file OUT.ov1 from FILE.json, the JSON that orvan dump\n"
      "writes. Members left out take the values the editor gives a new object,\n"
      "connection, shape or page; docs/diagram-json.md lists them. The dump of a\n"
      "diagram builds it again byte for byte.\n"
      "\n"
      "  --program-dir DIR  check the pictures in DIR, not in the program's own\n"
      "                     directory (a missing one is named on standard error)\n"
      "  --password-stdin   give the diagram the password on the first line of\n"
      "                     standard input (at most 9 characters are kept, letters\n"
      "                     in upper case); the JSON never holds it\n"
      "\n"
      "Ends with 0 when OUT was written, 1 when the JSON cannot make a diagram (the\n"
      "reason, with its line, column and member, on standard error; OUT is left as\n"
      "it was), 2 on a usage error.\n",
      kUsage);
}

// The program directory (as given, else the program's own, installed or
// not) and the user's folder beside a read-only one, where the editor looks
// for pictures first.
struct PictureDirs {
  // program ends in a slash unless it is empty. user may be empty, and then only program is
  // searched.
  std::string program, user;
};
// A directory given by the caller counts as not installed; only the program's own places can set
// that flag. The slash is added before UserDataDirFor sees the path, so "pics" goes on as "pics/".
// An empty path stays empty, since a slash alone would name the root directory.
PictureDirs ProgramDirectories(const std::string& given) {
  std::string dir = given;
  bool installed = false;
  if (dir.empty()) {
    const ProgramPlaces places = ProgramPlacesOf(ExecutableDir());
    dir = places.programDir;
    installed = places.installed;
  }
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return {dir, UserDataDirFor(dir, installed)};
}

// The pictures the program directory lacks, each said once with the first
// member that names it.
void CheckPictures(const std::string& shown, const PictureDirs& dirs, const std::vector<PictureName>& pictures) {
  const std::string& dir = dirs.program;
  std::error_code error;
  // The overload with an error code does not throw: a directory that cannot be examined gives
  // false too and ends in the same message.
  if (!fs::is_directory(dir, error)) {
    std::fprintf(stderr, "orvan build: %s: the program directory is not there; the pictures were not checked\n",
                 dir.c_str());
    return;
  }
  std::map<std::string, std::pair<std::string, int>> missing;  // name: first member, how many more
  // Remembers the answer for each name, so a picture used by many objects is searched for once.
  std::map<std::string, bool> found;
  for (const PictureName& p : pictures) {
    auto known = found.find(p.name);
    if (known == found.end())
      known = found.emplace(p.name, (!dirs.user.empty() && FindFileInDirectory(dirs.user, p.name)) ||
                                        FindFileInDirectory(dir, p.name))
                  .first;
    if (known->second) continue;
    // emplace leaves an existing entry alone, so the first member's path is kept and later ones
    // only raise the count. Three members naming a missing a.bmp give the first path and a count
    // of 2, printed as "and 2 more".
    auto [it, first] = missing.emplace(p.name, std::pair{p.path, 0});
    if (!first) ++it->second.second;
  }
  for (const auto& [name, where] : missing) {
    std::string more;
    if (where.second > 0) more = " and " + std::to_string(where.second) + " more";
    std::fprintf(stderr, "orvan build: %s: %s%s: \"%s\" is not in the program directory %s\n", shown.c_str(),
                 where.first.c_str(), more.c_str(), name.c_str(), dir.c_str());
  }
}

}  // namespace

int RunBuildCommand(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      PrintUsage();
      return 0;
    }
  QCommandLineParser parser;
  ToolArgs args;
  if (!ParseToolArgs(parser, argc, argv, 2, kUsage, args)) return 2;
  const std::string& input = args.input.file;
  const std::string& output = args.rest.front();
  // A diagram file named .json would be read as JSON, and writing it over a
  // JSON file would lose that text.
  if (IsJsonFileName(output)) {
    std::fprintf(stderr, "orvan build: %s: the diagram file must not be named .json (name it .ov1)\nUsage: %s\n",
                 output.c_str(), kUsage);
    return 2;
  }

  std::string text, reason;
  if (!ReadJsonFile(input, &text, &reason)) {
    std::fprintf(stderr, "orvan build: %s: %s\n", input.c_str(), reason.c_str());
    return 1;
  }
  BuildOptions options;
  if (args.input.passwordFromStdin) {
    std::string line;
    if (!ReadPasswordLine(&line)) {
      std::fprintf(stderr, "orvan build: standard input: password line longer than 256 bytes\n");
      return 1;
    }
    // An empty line still sets the password, to an empty string, which differs from leaving the
    // option unset.
    options.password = line;
    // As typed into the PASSWORD dialog, so that the editor opens it.
    for (char c : *options.password)
      if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) {
        // Space (0x20) to tilde (0x7E) pass; a tab (0x09) or the first UTF-8 byte of an accented
        // letter (0xC3) ends the run here.
        std::fprintf(stderr,
                     "orvan build: standard input: the password must be printable ASCII characters, as the "
                     "editor's password box takes them\n");
        return 1;
      }
  }
  BuiltDiagram built;
  BuildError error;
  if (!BuildDiagramFile(std::move(text), options, &built, &error)) {
    std::fprintf(stderr, "orvan build: %s:%s\n", input.c_str(), error.Text().c_str());
    return 1;
  }
  // Writing over the JSON would lose it.
  std::error_code same;
  // Compares the files themselves, not their names, so another spelling of the path or a link to
  // the JSON is caught. When the output does not exist yet, the call reports an error and returns
  // false, and the run goes on.
  if (fs::equivalent(input, output, same)) {
    std::fprintf(stderr, "orvan build: %s: is FILE.json itself; name another file to write\n", output.c_str());
    return 1;
  }
  CheckPictures(input, ProgramDirectories(args.input.programDir), built.pictures);
  std::string why;
  if (!WriteFileAtomically(output, built.bytes, &why)) {
    std::fprintf(stderr, "orvan build: %s: cannot be written: %s\n", output.c_str(), why.c_str());
    return 1;
  }
  return 0;
}

}  // namespace orv
