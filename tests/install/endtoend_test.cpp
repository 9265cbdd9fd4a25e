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

namespace orv::install {
namespace {

using namespace orv::install::test;
namespace fs = std::filesystem;

// A virtual X server on a free display, ended with the test.
class VirtualDisplay {
 public:
  bool Start(std::string* error) {
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    if (xvfb.isEmpty()) {
      *error = "Xvfb is not installed (scripts/bootstrap.sh installs it)";
      return false;
    }
    // -displayfd: the server picks a free display and prints its number.
    server_.start(xvfb, {"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
    if (!server_.waitForStarted(10000)) {
      *error = "Xvfb did not start";
      return false;
    }
    QByteArray number;
    for (int i = 0; i < 100 && !number.contains('\n'); ++i) {
      server_.waitForReadyRead(100);
      number += server_.readAllStandardOutput();
    }
    if (!number.contains('\n')) {
      *error = "Xvfb gave no display: " + server_.readAllStandardError().toStdString();
      return false;
    }
    display_ = ":" + QString::fromLatin1(number.trimmed());
    return true;
  }
  ~VirtualDisplay() {
    server_.terminate();
    if (!server_.waitForFinished(5000)) server_.kill();
  }
  QString display() const { return display_; }

 private:
  QProcess server_;
  QString display_;
};

class EndToEnd {
 public:
  explicit EndToEnd(const QString& display) {
    env_ = QProcessEnvironment::systemEnvironment();
    env_.insert("DISPLAY", display);
    env_.insert("QT_QPA_PLATFORM", "xcb");
    env_.insert("QT_SCALE_FACTOR", "1");
    env_.remove("WAYLAND_DISPLAY");
  }
  QProcessEnvironment& env() { return env_; }

  // Runs xdotool with `args`; its output, trimmed. Fails the test when it
  // does not succeed in time.
  std::string Xdotool(const QStringList& args, int timeoutMs = 20000) {
    QProcess p;
    p.setProcessEnvironment(env_);
    p.start(QStandardPaths::findExecutable("xdotool"), args);
    const bool done = p.waitForFinished(timeoutMs);
    if (!done) p.kill();
    EXPECT_TRUE(done && p.exitCode() == 0)
        << "xdotool " << args.join(' ').toStdString() << ": " << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput().trimmed().toStdString();
  }

  // The window named `name` (a regular expression), once it is shown.
  QString WaitForWindow(const QString& name) {
    for (int i = 0; i < 100; ++i) {
      QProcess p;
      p.setProcessEnvironment(env_);
      p.start(QStandardPaths::findExecutable("xdotool"), {"search", "--onlyvisible", "--name", name});
      p.waitForFinished(5000);
      const QString id = QString::fromLatin1(p.readAllStandardOutput()).split('\n').first().trimmed();
      if (!id.isEmpty()) return id;
      QThread::msleep(100);
    }
    ADD_FAILURE() << "no window " << name.toStdString();
    return {};
  }

  // Clicks at (x, y) inside the window.
  void Click(const QString& window, int x, int y) {
    Xdotool({"windowfocus", "--sync", window});
    Xdotool({"mousemove", "--window", window, QString::number(x), QString::number(y)});
    Xdotool({"click", "1"});
  }

 private:
  QProcessEnvironment env_;
};

QPoint Center(int id) {
  for (const ControlDef& c : InstallDialogTemplate().controls)
    if (c.id == id) return {c.x + c.w / 2, c.y + c.h / 2};
  ADD_FAILURE() << "no control " << id;
  return {};
}

TEST(InstallEndToEnd, WindowInstallsTheDistributionWhenDrivenWithXdotool) {
  ASSERT_FALSE(QStandardPaths::findExecutable("xdotool").isEmpty())
      << "xdotool is not installed (scripts/bootstrap.sh installs it)";
  VirtualDisplay x;
  std::string error;
  ASSERT_TRUE(x.Start(&error)) << error;

  const std::string root = OpenTempDir(), home = root + "/home", target = root + "/orvan";
  fs::create_directories(home);
  EndToEnd user(x.display());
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
