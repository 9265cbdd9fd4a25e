/*
 * Decides whether the arguments call for the windowless form, then runs one installation or
 * removal and turns its outcome into an exit status. Qt's parser settles which options are present
 * and whether they fit together, while the directory values are read again from argv and made
 * absolute. The file work comes first and reports through a ConsoleProgress; the desktop menu is
 * touched only after it succeeded, so a failure there leaves the files as they are and gets a
 * status of its own.
 */
#include "install/cli.h"

#include <QCommandLineParser>
#include <unistd.h>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "install/copy.h"
#include "install/desktop.h"
#include "install/paths.h"
#include "install/texts.h"
#include "install/uninstall.h"

namespace orv::install {

namespace {

// Progress as lines on standard error: each file with the percentage
// reached before it.
class ConsoleProgress : public CopyObserver {
 public:
  void Status(const std::string& text) override { std::fprintf(stderr, "%3d %%  %s\n", percent_, text.c_str()); }
  // Only stores the figure; the next Status prints it. With 10240 of 20480 bytes copied, the
  // following file's line starts with 50 %.
  void Progress(std::uint64_t copied, std::uint64_t total) override { percent_ = Percent(copied, total); }
  void Error(const std::string& text) override { std::fprintf(stderr, "%s: %s\n", kErrorCaption, text.c_str()); }
  void Kept(const std::string& file, const std::string& newDefault) override {
    // An empty newDefault means there is no new file beside the kept one, which selects the
    // removal text. The lines are collected so that they do not get lost between the progress
    // lines.
    kept_.push_back(newDefault.empty() ? Fill(kKeptOnRemoval, {file}) : Fill(kKeptChanged, {file, newDefault}));
  }
  void Skipped(const std::string& file, const std::string& link) override {
    kept_.push_back(Fill(kSkippedLinked, {file, link}));
  }
  // The files kept or skipped, after the outcome's line.
  void ShowKept() const {
    for (const std::string& line : kept_) std::fprintf(stderr, "%s\n", line.c_str());
  }

 private:
  int percent_ = 0;
  std::vector<std::string> kept_;
};

// The value of option `name` as its bytes in argv ("--name VALUE" or
// "--name=VALUE"; the last one given): Qt's arguments are Unicode, which
// would change bytes that are not UTF-8.
std::optional<std::string> RawValue(int argc, char** argv, std::string_view name) {
  std::optional<std::string> value;
  const std::string longName = "--" + std::string(name), withEq = longName + "=";
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    // Qt takes what follows a bare "--" as positional, so the search for options ends here as
    // well.
    if (a == "--") break;
    // Stepping i past the value keeps a value that looks like an option from being read as one.
    // Given "--target=a --target b", the later match overwrites the first and the result is "b".
    if (a == longName && i + 1 < argc) value = argv[++i];
    else if (a.rfind(withEq, 0) == 0) value = std::string(a.substr(withEq.size()));
  }
  return value;
}

// `path` made absolute from the current directory, with "." and ".."
// taken out, byte for byte.
std::string Absolute(const std::string& path) {
  // Joined to the current directory, an empty path would name that directory itself, so it stays
  // empty.
  if (path.empty()) return {};
  std::filesystem::path p(path);
  if (!p.is_absolute()) {
    std::error_code ec;
    p = std::filesystem::current_path(ec) / p;
  }
  // The normalising works on the text alone: "/srv/a/../b/./c" becomes "/srv/b/c". Links are not
  // resolved, so a target that is itself a link still reaches InstallFiles as a link and is
  // refused there.
  return TidyPath(p.lexically_normal().string());
}

}  // namespace

bool WantsCommandLine(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    // Any argument starting with "--" counts, even an unknown one, so a mistyped option ends in a
    // usage error rather than a window. Single-dash arguments other than these three do not count.
    if (std::strncmp(a, "--", 2) == 0 || std::strcmp(a, "-h") == 0 || std::strcmp(a, "-v") == 0 ||
        std::strcmp(a, "-?") == 0)
      return true;
  }
  return false;
}

int RunCommandLine(int argc, char** argv) {
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral(
      "Installs Orvanta from a distribution directory into a target directory and adds it to the "
      "desktop menu, or removes it again. Without options it opens the installer window."));
  const QCommandLineOption source(QStringLiteral("source"), QStringLiteral("The distribution directory."),
                                  QStringLiteral("DIR"));
  const QCommandLineOption target(QStringLiteral("target"), QStringLiteral("The directory to install into."),
                                  QStringLiteral("DIR"));
  const QCommandLineOption noDesktop(QStringLiteral("no-desktop"),
                                     QStringLiteral("Copy only; do not add Orvanta to the desktop."));
  const QCommandLineOption uninstall(
      QStringLiteral("uninstall"),
      QStringLiteral("Remove the installation in the target: the files it installed (those you changed "
                     "stay), and its menu entry, icons and file type."));
  parser.addOption(source);
  parser.addOption(target);
  parser.addOption(noDesktop);
  parser.addOption(uninstall);
  const QCommandLineOption help = parser.addHelpOption();
  const QCommandLineOption version = parser.addVersionOption();

  // Prints the reason and the help to standard error and yields status 2; help that was asked for
  // goes to standard output with status 0.
  auto usage = [&](const QString& why) {
    std::fprintf(stderr, "install: %s\n\n%s", why.toLocal8Bit().constData(),
                 parser.helpText().toLocal8Bit().constData());
    return 2;
  };
  // parse() only records errors, whereas process() would print them and exit by itself, bypassing
  // the status 2 used here. It also leaves help and version to be handled below, before the
  // required options are checked, so that "--help" alone succeeds.
  if (!parser.parse(QCoreApplication::arguments())) return usage(parser.errorText());
  if (parser.isSet(help)) {
    std::fputs(parser.helpText().toLocal8Bit().constData(), stdout);
    return 0;
  }
  if (parser.isSet(version)) {
    std::printf("install %s\n", QCoreApplication::applicationVersion().toLocal8Bit().constData());
    return 0;
  }
  if (!parser.positionalArguments().isEmpty()) return usage(QStringLiteral("unexpected arguments"));
  const bool removing = parser.isSet(uninstall);
  if (removing && parser.isSet(source)) return usage(QStringLiteral("--uninstall takes --target only"));
  if (!removing && (!parser.isSet(source) || !parser.isSet(target)))
    return usage(QStringLiteral("--source and --target are required"));
  if (removing && !parser.isSet(target)) return usage(QStringLiteral("--uninstall needs --target"));

  // The parser has confirmed that the option is present; its value comes from argv to keep the
  // original bytes.
  const std::string to = Absolute(RawValue(argc, argv, "target").value_or(std::string()));
  ConsoleProgress progress;
  XdgDirs dirs;
  std::string error;
  if (removing) {
    const RemoveOutcome outcome = UninstallFiles(to, progress);
    // A refusal ends without the closing line that a failure gets; both give status 1.
    if (outcome == RemoveOutcome::kRefused) return 1;
    if (outcome == RemoveOutcome::kFailed) {
      std::fprintf(stderr, "%s\n", kUninstallFailed);
      return 1;
    }
    std::fprintf(stderr, "%s\n", Fill(kUninstalled, {to}).c_str());
    // Comes before the --no-desktop return, so the kept files are listed in either case.
    progress.ShowKept();
    if (parser.isSet(noDesktop)) return 0;
    bool other = false;
    // The order matters: UnregisterDesktop needs the dirs filled by the first call and is skipped
    // when that fails. Either one leaves its reason in error, and the status is 3 because the
    // files are already removed.
    if (!XdgDirsFromEnvironment(&dirs, &error) || !UnregisterDesktop(to, dirs, &error, &other)) {
      std::fprintf(stderr, "%s: %s\n", kErrorCaption, Fill(kNotUnregistered, {error}).c_str());
      return 3;
    }
    if (other)
      std::fprintf(stderr, "The desktop menu starts another installation of Orvanta; it stays.\n");
    else
      std::fprintf(stderr, "Orvanta removed from the desktop menu (%s).\n", dirs.dataHome.c_str());
    return 0;
  }

  const std::string from = Absolute(RawValue(argc, argv, "source").value_or(std::string()));
  // Refused and failed both end with status 1; InstallFiles has already reported the particular
  // reason through progress.
  if (InstallFiles(from, to, progress) != CopyOutcome::kCopied) {
    std::fprintf(stderr, "%s\n", kInstallFailed);
    return 1;
  }
  // Written out as 100 because Status prints the percentage before each file, so the end of the
  // last file would otherwise not show.
  std::fprintf(stderr, "100 %%  %s\n", kInstalled);
  progress.ShowKept();
  if (parser.isSet(noDesktop)) return 0;

  // A failure here does not undo the copy: the installed files stay and status 3 tells a script
  // that only the menu entry is lacking.
  if (!XdgDirsFromEnvironment(&dirs, &error) || !RegisterDesktop(to, dirs, &error)) {
    std::fprintf(stderr, "%s: %s\n", kErrorCaption, Fill(kNotRegistered, {error}).c_str());
    return 3;
  }
  std::fprintf(stderr, "Orvanta added to the desktop menu (%s).\n", dirs.dataHome.c_str());
  return 0;
}

}  // namespace orv::install
