// Copy on a real X display: another program (xclip) pastes the picture of
// the selected area as a PNG. The test starts its own virtual display and
// runs the editor's window in a second run of this test program on it (a
// helper, no test), which holds the clipboard until xclip has read it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "canvas/canvasdc.h"
#include "canvas/selecteditems.h"
#include "editor/commandids.h"
#include "editor/menustate.h"
#include "platform/pagesurface.h"
#include "render/redraw.h"
#include "shell/commands.h"
#include "shell/mainwindow.h"
#include "support/child.h"
#include "support/testing.h"
#include "support/xsession.h"

namespace orv::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kDirVariable = "ORVAN_CLIPBOARD_DIR";
constexpr const char* kHolder = "ClipboardHolder";

bool WaitForFile(const std::string& path, QProcess& child, int ms) {
  for (int waited = 0; waited < ms; waited += 50) {
    if (fs::exists(path)) return true;
    if (child.state() == QProcess::NotRunning) return false;
    child.waitForFinished(50);
  }
  return fs::exists(path);
}

// The second run: the main window on the virtual display, an area of a
// small diagram copied; the window stays until the first run is done.
int HoldTheCopiedArea() {
  const char* dir = std::getenv(kDirVariable);
  if (!dir) {
    std::fprintf(stderr, "%s is not set\n", kDirVariable);
    return 2;
  }
  const std::string out = std::string(dir) + "/";
  TestEditor t;
  MainWindowOptions o;
  o.programDir = ORVAN_PROGRAM_DIR "/";
  o.quitOnDestroy = false;
  MainWindow w(t.ed, o);
  w.resize(900, 760);
  w.show();
  w.FinishLogo();
  Editor& ed = t.ed;
  for (const Rect16& r : {Rect16{1440, -1440, 2160, -2160}, Rect16{2880, -1440, 3600, -2160}}) {
    ObjectRecord rec = ed.doc.DefaultDef.object;
    rec.kind = -1;
    SetFieldText(rec.pictureFile, "process.bmp");
    SetFieldText(rec.text, "Step");
    rec.pictureRect = r;
    rec.extentRect = r;
    ed.doc.store.AppendNew(rec);
  }
  RedrawWholePage(ed);
  ed.sel.rcSelection = DeviceRectOf(ed, {1200, -1200, 4000, -2400});
  ed.sel.bGroupSelected = 1;
  ed.sel.bBandShown = 1;
  const Rect16 area = ed.sel.rcSelection;
  if (!ed.page->image().save(QString::fromStdString(out + "page.png"), "PNG")) {
    std::fprintf(stderr, "cannot write %spage.png\n", out.c_str());
    return 1;
  }
  std::ofstream(out + "area.txt") << area.left << ' ' << area.top << ' ' << area.right << ' ' << area.bottom;

  Command(ed, kCmdCopy);
  QCoreApplication::processEvents();
  std::ofstream(out + "ready").put('\n');
  // Serve the clipboard until the reader is done (a minute at most).
  for (int i = 0; i < 1200 && !fs::exists(out + "done"); ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QThread::msleep(50);
  }
  if (!fs::exists(out + "done")) {
    std::fprintf(stderr, "the reader did not finish\n");
    return 1;
  }
  return 0;
}
const RegisterChild registerHolder(kHolder, HoldTheCopiedArea);

TEST(ClipboardOnX, OtherProgramsPasteTheCopiedAreaAsPng) {
  const QString xclip = QStandardPaths::findExecutable("xclip");
  ASSERT_FALSE(xclip.isEmpty()) << "xclip is not installed (scripts/bootstrap.sh installs it)";
  VirtualDisplay x;
  std::string error;
  ASSERT_TRUE(x.Start(&error, "1024x768x24")) << error;

  const std::string dir = TempDir();
  QProcessEnvironment env = XUser(x.display()).env();
  env.insert(kChildVariable, kHolder);
  env.insert(kDirVariable, QString::fromStdString(dir));
  QProcess child;
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(QCoreApplication::applicationFilePath(), {});
  ASSERT_TRUE(child.waitForStarted(10000));
  const bool ready = WaitForFile(dir + "/ready", child, 60000);
  if (!ready) {
    child.kill();
    child.waitForFinished(5000);
    FAIL() << "the editor did not copy; its output:\n" << child.readAll().toStdString();
  }

  auto paste = [&](const QString& target, QByteArray* bytes) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(xclip, {"-selection", "clipboard", "-t", target, "-o"});
    const bool done = p.waitForFinished(20000);
    if (!done) p.kill();
    *bytes = p.readAllStandardOutput();
    return done && p.exitCode() == 0;
  };
  QByteArray targets, png;
  EXPECT_TRUE(paste("TARGETS", &targets));
  EXPECT_TRUE(targets.contains("image/png")) << targets.toStdString();
  ASSERT_TRUE(paste("image/png", &png));
  std::ofstream(dir + "/done").put('\n');
  const bool ended = child.waitForFinished(30000);
  if (!ended) child.kill();
  EXPECT_TRUE(ended && child.exitCode() == 0) << child.readAll().toStdString();

  // PNG bytes, holding exactly the area's pixels of the page bitmap.
  ASSERT_TRUE(png.startsWith("\x89PNG\r\n\x1a\n")) << png.left(16).toHex().toStdString();
  const QImage got = QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32);
  const QImage page = QImage(QString::fromStdString(dir + "/page.png")).convertToFormat(QImage::Format_RGB32);
  int left = 0, top = 0, right = 0, bottom = 0;
  std::ifstream(dir + "/area.txt") >> left >> top >> right >> bottom;
  ASSERT_FALSE(page.isNull());
  ASSERT_GT(right - left, 0);
  EXPECT_EQ(got, page.copy(left, top, right - left, bottom - top));
}

}  // namespace
}  // namespace orv::test
