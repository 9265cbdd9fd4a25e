// The installer window driven as a user would, on a virtual X display of
// its own: Install, type the target, OK; the installer copies the
// distribution directory, registers it and ends by itself.
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <csignal>
#include <QStandardPaths>
#include <QThread>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <gtest/gtest.h>

#include "helpers.h"
#include "install/installdlg.h"
#include "support/xsession.h"

namespace orv::install {
namespace {

using namespace orv::install::test;
namespace fs = std::filesystem;

QPoint Center(int id) {
  for (const ControlDef& c : InstallDialogTemplate().controls)
    if (c.id == id) return {c.x + c.w / 2, c.y + c.h / 2};
  ADD_FAILURE() << "no control " << id;
  return {};
}

TEST(InstallEndToEnd, WindowInstallsTheDistributionWhenDrivenWithXdotool) {
  std::string error;
  ASSERT_TRUE(orv::test::HaveXdotool(&error)) << error;
  orv::test::VirtualDisplay x;
  ASSERT_TRUE(x.Start(&error)) << error;

  const std::string root = OpenTempDir(), home = root + "/home", target = root + "/orvan";
  fs::create_directories(home);
  orv::test::XUser user(x.display());
  user.env().insert("HOME", QString::fromStdString(home));
  user.env().remove("XDG_DATA_HOME");
  user.env().remove("XDG_CONFIG_HOME");
  user.env().insert("ORVAN_INSTALL_EXIT_MS", "300");

  // The installer as it lies in the distribution directory.
  QProcess installer;
  installer.setProcessEnvironment(user.env());
  installer.start(ORVAN_DIST_DIR "/install", {});
  ASSERT_TRUE(installer.waitForStarted(10000));

  const QString main = user.WaitForWindow("^Orvanta$");
  ASSERT_FALSE(main.isEmpty());
  // The first screen is no empty box: the icon, the name and version and
  // the line on Install are drawn in it.
  {
    QMap<QString, int> at;
    for (const QString& line : QString::fromStdString(user.Xdotool({"getwindowgeometry", "--shell", main})).split('\n'))
      if (const int eq = line.indexOf('='); eq > 0) at[line.left(eq)] = line.mid(eq + 1).toInt();
    QSet<QRgb> colours;
    for (int i = 0; i < 20 && colours.size() < 20; ++i) {
      QThread::msleep(200);
      const QImage box = user.Screenshot().copy(at["X"] + 14, at["Y"] + 14, 307, 152);
      colours.clear();
      for (int y = 0; y < box.height(); ++y)
        for (int x = 0; x < box.width(); ++x) colours.insert(box.pixel(x, y));
    }
    EXPECT_GE(colours.size(), 20) << "the shaded box shows next to nothing";
  }
  user.Click(main, 90 + 40, 190 + 20);  // "&Install"

  const QString dialog = user.WaitForWindow("^Orvanta Installation");
  ASSERT_FALSE(dialog.isEmpty());
  const QPoint edit = Center(kTargetEdit), ok = Center(kIdOk);
  user.Click(dialog, edit.x(), edit.y());
  user.Xdotool({"key", "--clearmodifiers", "ctrl+a"});
  user.Xdotool({"type", "--delay", "10", QString::fromStdString(target)});
  user.Click(dialog, ok.x(), ok.y());

  // It copies, registers and then ends by itself.
  const bool ended = installer.waitForFinished(60000);
  if (!ended) installer.kill();
  const std::string output = installer.readAllStandardError().toStdString();
  EXPECT_TRUE(ended) << "the installer did not end; its output:\n" << output;
  EXPECT_EQ(installer.exitCode(), 0) << output;
  EXPECT_EQ(WithoutManifest(ReadTree(target)), ReadTree(ORVAN_DIST_DIR));
  EXPECT_TRUE(fs::exists(home + "/.local/share/applications/orvanta.desktop"));
  EXPECT_TRUE(fs::exists(home + "/.config/menus/applications-merged/orvanta.menu"));
}

// Installed into a folder whose name holds a blank and "%", the editor is
// what xdg-open starts for a diagram file without a desktop environment
// (its generic mode): the editor's window comes up with the file, and its
// class is the one the menu entry names.
TEST(InstallEndToEnd, XdgOpenStartsTheInstalledEditorOnADiagram) {
  std::string error;
  ASSERT_TRUE(orv::test::HaveXdotool(&error)) << error;
  const QString xdgOpen = QStandardPaths::findExecutable("xdg-open");
  ASSERT_FALSE(xdgOpen.isEmpty()) << "xdg-open is missing (scripts/bootstrap.sh --tests installs xdg-utils)";
  orv::test::VirtualDisplay x;
  ASSERT_TRUE(x.Start(&error)) << error;

  const std::string root = OpenTempDir(), home = root + "/home", target = root + "/Orvan 100% ready";
  fs::create_directories(home);
  orv::test::XUser user(x.display());
  QProcessEnvironment& env = user.env();
  env.insert("HOME", QString::fromStdString(home));
  for (const char* var : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_DIRS", "XDG_CURRENT_DESKTOP",
                          "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID", "DBUS_SESSION_BUS_ADDRESS"})
    env.remove(var);
  Outcome r = RunInstaller({"--source", ORVAN_DIST_DIR, "--target", QString::fromStdString(target)}, env);
  ASSERT_EQ(r.status, 0) << r.err;

  const std::string diagram = root + "/my flow.ov1";
  fs::copy_file(ORVAN_DIST_DIR "/sample.ov1", diagram);
  QProcess open;
  open.setProcessEnvironment(env);
  open.start(xdgOpen, {QString::fromStdString(diagram)});
  ASSERT_TRUE(open.waitForStarted(10000));
  const QString window = user.WaitForWindow("MY FLOW\\.OV1", 60000);
  const std::string output = open.readAllStandardError().toStdString();
  ASSERT_FALSE(window.isEmpty()) << "xdg-open: " << output;
  EXPECT_NE(user.Xdotool({"search", "--class", "^orvan$"}).find(window.toStdString()), std::string::npos);
  // The editor that runs is the installed one.
  const std::string pid = user.Xdotool({"getwindowpid", window});
  EXPECT_EQ(fs::read_symlink("/proc/" + pid + "/exe").string(), target + "/orvan");
  ::kill(std::stoi(pid), SIGTERM);
  if (!open.waitForFinished(30000)) open.kill();
}

}  // namespace
}  // namespace orv::install
