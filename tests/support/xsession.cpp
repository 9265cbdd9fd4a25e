/*
 * Runs an X server as a child process and drives programs on it by starting a tool process for
 * each action. A VirtualDisplay must be started first: its display name exists only once the
 * server has reported a number, and both the window manager and XUser put that name into their
 * children's environment. Problems in starting up come back as an error text, while XUser mostly
 * reports its own as GoogleTest failures and lets the test go on.
 */
#include "support/xsession.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>

#include "support/testing.h"

namespace orv::test {

bool VirtualDisplay::Start(std::string* error, const QString& screen) {
  const QString xvfb = QStandardPaths::findExecutable("Xvfb");
  if (xvfb.isEmpty()) {
    *error = "Xvfb is not installed (scripts/bootstrap.sh installs it)";
    return false;
  }
  // -displayfd: the server picks a free display and prints its number.
  // -noreset: the server otherwise resets when its last client leaves (a
  // killed editor), refusing whoever connects meanwhile.
  server_.start(xvfb, {"-displayfd", "1", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"});
  if (!server_.waitForStarted(10000)) {
    *error = "Xvfb did not start";
    return false;
  }
  // The number may arrive in pieces, so only the newline shows that it is complete: "9" could
  // still become "99". The loop gives up after 100 waits of 100 ms, about ten seconds.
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

bool VirtualDisplay::StartWindowManager(const QString& program, std::string* error) {
  const QString path = QStandardPaths::findExecutable(program);
  if (path.isEmpty()) {
    *error = program.toStdString() + " is not installed (scripts/bootstrap.sh --tests installs it)";
    return false;
  }
  // A home of its own, so that no settings of the machine's user count; it
  // says it runs by making a file once it has taken the display.
  const QString home = QString::fromStdString(TempDir());
  // The startup command creates this file. Started alone would only mean that the process exists,
  // not that it manages the display.
  const QString ready = home + "/ready";
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DISPLAY", display_);
  env.insert("HOME", home);
  env.insert("XDG_CONFIG_HOME", home + "/config");
  env.insert("XDG_CACHE_HOME", home + "/cache");
  windowManager_.setProcessEnvironment(env);
  windowManager_.start(path, {"--sm-disable", "--startup", "touch " + ready});
  if (!windowManager_.waitForStarted(10000)) {
    *error = program.toStdString() + " did not start";
    return false;
  }
  for (int i = 0; i < 200 && !QFileInfo::exists(ready); ++i) {
    // A window manager that has already exited will not create the file any more, so the wait ends
    // early.
    if (windowManager_.state() == QProcess::NotRunning) break;
    QThread::msleep(50);
  }
  // The file decides, not the way the loop ended: it may have appeared just before the process
  // stopped or the last wait ran out.
  if (!QFileInfo::exists(ready)) {
    *error = program.toStdString() + " did not take the display: " +
             windowManager_.readAllStandardError().toStdString();
    return false;
  }
  return true;
}

VirtualDisplay::~VirtualDisplay() {
  // The window manager goes first, while the display it is a client of still exists. Each process
  // gets five seconds to end by itself before it is killed.
  if (windowManager_.state() != QProcess::NotRunning) {
    windowManager_.terminate();
    if (!windowManager_.waitForFinished(5000)) windowManager_.kill();
  }
  server_.terminate();
  if (!server_.waitForFinished(5000)) server_.kill();
}

QString WindowManagerToTest() { return qEnvironmentVariable("ORVAN_TEST_WINDOW_MANAGER"); }

XUser::XUser(const QString& display) {
  env_ = QProcessEnvironment::systemEnvironment();
  env_.insert("DISPLAY", display);
  // The test program's main sets this variable to offscreen when it is unset, and children would
  // inherit that and show no window on the display.
  env_.insert("QT_QPA_PLATFORM", "xcb");
  env_.insert("QT_SCALE_FACTOR", "1");
  env_.remove("WAYLAND_DISPLAY");
  // What the editor remembers between runs stays with this user, never in
  // the real user's settings.
  env_.insert("XDG_CONFIG_HOME", QString::fromStdString(TempDir()));
}

std::string XUser::Xdotool(const QStringList& args, int timeoutMs) {
  QProcess p;
  p.setProcessEnvironment(env_);
  p.start(QStandardPaths::findExecutable("xdotool"), args);
  const bool done = p.waitForFinished(timeoutMs);
  if (!done) p.kill();
  // A failed run is recorded without ending the test, so callers still get whatever output there
  // was, possibly none.
  EXPECT_TRUE(done && p.exitCode() == 0)
      << "xdotool " << args.join(' ').toStdString() << ": " << p.readAllStandardError().toStdString();
  return p.readAllStandardOutput().trimmed().toStdString();
}

void XUser::Run(const QList<QStringList>& steps, int pauseMs) {
  for (const QStringList& s : steps) {
    Xdotool(s);
    QThread::msleep(pauseMs);
  }
}

// Does not go through Xdotool, because finding no window is an ordinary answer here and must not
// fail the test. Splitting empty output still yields one empty string, so first() has an element
// to return.
QString XUser::FirstVisible(const QString& name) {
  QProcess p;
  p.setProcessEnvironment(env_);
  p.start(QStandardPaths::findExecutable("xdotool"), {"search", "--onlyvisible", "--name", name});
  p.waitForFinished(5000);
  return QString::fromLatin1(p.readAllStandardOutput()).split('\n').first().trimmed();
}

QString XUser::WaitForWindow(const QString& name, int timeoutMs) {
  // Only the pauses count towards the timeout, not the time the searches take.
  for (int waited = 0; waited < timeoutMs; waited += 100) {
    const QString id = FirstVisible(name);
    if (!id.isEmpty()) return id;
    QThread::msleep(100);
  }
  // What the screen shows instead: the names of the visible windows.
  QProcess list;
  list.setProcessEnvironment(env_);
  list.start(QStandardPaths::findExecutable("xdotool"),
             {"search", "--onlyvisible", "--name", ".", "getwindowname", "%@"});
  list.waitForFinished(5000);
  ADD_FAILURE() << "no window " << name.toStdString() << "; visible windows:\n"
                << list.readAllStandardOutput().toStdString();
  // The process id keeps test programs that run side by side from overwriting each other's
  // picture.
  const QString shot = QDir::temp().filePath("xsession-" + QString::number(QCoreApplication::applicationPid()) + ".png");
  if (Screenshot().save(shot)) ADD_FAILURE() << "the screen then: " << shot.toStdString();
  return {};
}

bool XUser::WaitForNoWindow(const QString& name, int timeoutMs) {
  for (int waited = 0; waited < timeoutMs; waited += 100) {
    if (FirstVisible(name).isEmpty()) return true;
    QThread::msleep(100);
  }
  return false;
}

std::string XUser::WindowName(const QString& window) { return Xdotool({"getwindowname", window}); }

void XUser::Click(const QString& window, int x, int y) {
  // Waits until the window has the focus, so that the click and any keys sent after it find it
  // focused.
  Xdotool({"windowfocus", "--sync", window});
  Xdotool({"mousemove", "--window", window, QString::number(x), QString::number(y)});
  Xdotool({"click", "1"});
}

QImage XUser::Screenshot() {
  QProcess p;
  p.setProcessEnvironment(env_);
  p.start(QStandardPaths::findExecutable("import"), {"-window", "root", "png:-"});
  if (!p.waitForFinished(30000)) {
    p.kill();
    ADD_FAILURE() << "import did not finish";
    return {};
  }
  QImage image;
  image.loadFromData(p.readAllStandardOutput(), "PNG");
  EXPECT_FALSE(image.isNull()) << "import: " << p.readAllStandardError().toStdString();
  // A fixed format lets tests compare pixels whatever the PNG decoded to; a null image stays null.
  return image.convertToFormat(QImage::Format_RGB32);
}

bool HaveXdotool(std::string* error) {
  if (!QStandardPaths::findExecutable("xdotool").isEmpty()) return true;
  *error = "xdotool is not installed (scripts/bootstrap.sh installs it)";
  return false;
}

}  // namespace orv::test
