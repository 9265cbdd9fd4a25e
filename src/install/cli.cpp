#include "install/cli.h"

#include <QCommandLineParser>
#include <QDir>
#include <cstdio>
#include <cstring>

#include "install/copy.h"
#include "install/desktop.h"
#include "install/paths.h"
#include "install/texts.h"

namespace orv::install {

namespace {

// Progress as lines on standard error: each file with the percentage
// reached before it.
class ConsoleProgress : public CopyObserver {
 public:
  void Status(const std::string& text) override { std::fprintf(stderr, "%3d %%  %s\n", percent_, text.c_str()); }
  void Progress(std::uint64_t copied, std::uint64_t total) override { percent_ = Percent(copied, total); }
  void Error(const std::string& text) override { std::fprintf(stderr, "%s: %s\n", kErrorCaption, text.c_str()); }

 private:
  int percent_ = 0;
};

std::string Absolute(const QString& path) {
  if (path.isEmpty()) return {};
  return QDir::cleanPath(QDir::current().absoluteFilePath(path)).toStdString();
}

}  // namespace

bool WantsCommandLine(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (std::strncmp(a, "--", 2) == 0 || std::strcmp(a, "-h") == 0 || std::strcmp(a, "-v") == 0 ||
        std::strcmp(a, "-?") == 0)
      return true;
  }
  return false;
}

int RunCommandLine(const QStringList& arguments) {
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral(
      "Installs Orvanta from a distribution directory into a target directory and adds it to the "
      "desktop menu. Without options it opens the installer window."));
  const QCommandLineOption source(QStringLiteral("source"), QStringLiteral("The distribution directory."),
                                  QStringLiteral("DIR"));
  const QCommandLineOption target(QStringLiteral("target"), QStringLiteral("The directory to install into."),
                                  QStringLiteral("DIR"));
  const QCommandLineOption noDesktop(QStringLiteral("no-desktop"),
                                     QStringLiteral("Copy only; do not add Orvanta to the desktop."));
  parser.addOption(source);
  parser.addOption(target);
  parser.addOption(noDesktop);
  const QCommandLineOption help = parser.addHelpOption();
  const QCommandLineOption version = parser.addVersionOption();

  auto usage = [&](const QString& why) {
    std::fprintf(stderr, "install: %s\n\n%s", why.toLocal8Bit().constData(),
                 parser.helpText().toLocal8Bit().constData());
    return 2;
  };
  if (!parser.parse(arguments)) return usage(parser.errorText());
  if (parser.isSet(help)) {
    std::fputs(parser.helpText().toLocal8Bit().constData(), stdout);
    return 0;
  }
  if (parser.isSet(version)) {
    std::printf("install %s\n", QCoreApplication::applicationVersion().toLocal8Bit().constData());
    return 0;
  }
  if (!parser.positionalArguments().isEmpty()) return usage(QStringLiteral("unexpected arguments"));
  if (!parser.isSet(source) || !parser.isSet(target)) return usage(QStringLiteral("--source and --target are required"));

  const std::string from = Absolute(parser.value(source)), to = Absolute(parser.value(target));
  ConsoleProgress progress;
  if (InstallFiles(from, to, progress) != CopyOutcome::kCopied) {
    std::fprintf(stderr, "%s\n", kInstallFailed);
    return 1;
  }
  std::fprintf(stderr, "100 %%  %s\n", kInstalled);
  if (parser.isSet(noDesktop)) return 0;

  XdgDirs dirs;
  std::string error;
  if (!XdgDirsFromEnvironment(&dirs, &error) || !RegisterDesktop(to, dirs, &error)) {
    std::fprintf(stderr, "%s: %s\n", kErrorCaption, Fill(kNotRegistered, {error}).c_str());
    return 3;
  }
  std::fprintf(stderr, "Orvanta added to the desktop menu (%s).\n", dirs.dataHome.c_str());
  return 0;
}

}  // namespace orv::install
