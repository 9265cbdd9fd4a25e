// The installer window driven as a user would, on a virtual X display of
// its own: Install, type the target, OK; the installer copies the
// distribution directory, registers it and ends by itself.
#include <QProcess>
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
  EXPECT_EQ(ReadTree(target), ReadTree(ORVAN_DIST_DIR));
  EXPECT_TRUE(fs::exists(home + "/.local/share/applications/orvanta.desktop"));
  EXPECT_TRUE(fs::exists(home + "/.config/menus/applications-merged/orvanta.menu"));
}

}  // namespace
}  // namespace orv::install
