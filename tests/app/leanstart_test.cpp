// The command-line tools start lean: the window, the dialogs and printing
// live in the editor's own library beside the program, which only the
// editor loads. Checked on the libraries the dynamic loader reports.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <string>

#include "app/editorstart.h"
#include "support/testing.h"

namespace orv {
namespace {

// Runs the built program as a child process and judges it by exit status and standard error. Start
// prepares the environment, waits for the end and returns both in a Finished. One test has the
// loader trace its files and searches that trace for library names; the other runs a copy of the
// binary alone in another directory, as the editor and as a tool.
struct Finished {
  int status = -1;
  QString err;
};

Finished Start(const QString& binary, const QStringList& args, bool display, bool traceLibraries) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // Inherited display settings go first, so a run without a display has none even under a desktop;
  // the switches below add back what the caller asked for.
  for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LD_DEBUG"}) env.remove(var);
  if (!env.contains("XDG_RUNTIME_DIR")) env.insert("XDG_RUNTIME_DIR", QString::fromStdString(test::TempDir()));
  if (display) env.insert("QT_QPA_PLATFORM", "offscreen");
  if (traceLibraries) env.insert("LD_DEBUG", "files");
  p.setProcessEnvironment(env);
  p.start(binary, args);
  p.closeWriteChannel();
  Finished r;
  // A program that does not start, or runs longer than two minutes, comes back with status -1 and
  // empty error text.
  if (!p.waitForFinished(120000)) return r;
  r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.err = QString::fromLocal8Bit(p.readAllStandardError());
  return r;
}

TEST(LeanStart, TheToolsLoadNoWindowPrintingOrCupsLibrary) {
  const QString sample = QStringLiteral(ORVAN_PROGRAM_DIR "/sample.ov1");
  const QString out = QString::fromStdString(test::TempDir()) + "/out";
  const QStringList commands[] = {
      {"dump", sample},
      {"dump", sample, "--routes"},
      {"export", sample, out + ".bmp"},
      {"export", sample, out + ".png"},
      {"export", sample, out + ".svg"},
      {"export", sample, out + ".pdf"},
  };
  for (const QStringList& args : commands) {
    const Finished r = Start(QStringLiteral(ORVAN_BINARY), args, false, true);
    EXPECT_EQ(r.status, 0) << args.join(' ').toStdString();
    // Guards against an empty trace, on which the checks below would pass for nothing. The plain
    // dump, with its two arguments, is exempt.
    ASSERT_TRUE(r.err.contains("libQt6Gui") || args.size() == 2) << args.join(' ').toStdString();
    for (const char* library : {"libQt6Widgets", "libQt6PrintSupport", "libcups", kEditorLibrary})
      EXPECT_FALSE(r.err.contains(library)) << args.join(' ').toStdString() << ": " << library;
  }
}

TEST(LeanStart, WithoutItsLibraryTheEditorDoesNotStartButTheToolsDo) {
  const QString dir = QString::fromStdString(test::TempDir());
  const QString lone = dir + "/orvan";
  ASSERT_TRUE(QFile::copy(QStringLiteral(ORVAN_BINARY), lone));
  const Finished editor = Start(lone, {}, true, false);
  EXPECT_EQ(editor.status, 1);
  EXPECT_TRUE(editor.err.startsWith("orvan: the editor cannot be started: ")) << editor.err.toStdString();
  EXPECT_TRUE(editor.err.contains(kEditorLibrary)) << editor.err.toStdString();
  // The copy has no sample data beside it, so the program directory is named on the command line.
  const Finished tool = Start(lone,
                         {"export", QStringLiteral(ORVAN_PROGRAM_DIR "/sample.ov1"), dir + "/page.bmp",
                          "--program-dir", QStringLiteral(ORVAN_PROGRAM_DIR)},
                         false, false);
  EXPECT_EQ(tool.status, 0) << tool.err.toStdString();
  EXPECT_TRUE(QFile::exists(dir + "/page.bmp"));
}

}  // namespace
}  // namespace orv
