// Tests on a virtual X display of their own: an Xvfb server on
// a free display, and a user who drives the programs with xdotool. There is
// no window manager unless a test starts one (windows are focused with
// windowfocus --sync either way).
#pragma once

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <string>

namespace orv::test {

// A virtual X server on a free display, ended with the object.
class VirtualDisplay {
 public:
  // False (with the reason) when the server cannot be started. `screen`:
  // the screen's width x height x depth.
  bool Start(std::string* error, const QString& screen = "1280x1024x24");
  ~VirtualDisplay();
  QString display() const { return display_; }
  // Starts the window manager `program` (openbox) on the display and waits
  // until it runs; false (with the reason) when it cannot.
  bool StartWindowManager(const QString& program, std::string* error);

 private:
  QProcess server_;
  QProcess windowManager_;
  QString display_;
};

// The window manager the end-to-end tests run under, from the environment
// (ORVAN_TEST_WINDOW_MANAGER, e.g. "openbox"); empty for none.
QString WindowManagerToTest();

class XUser {
 public:
  explicit XUser(const QString& display);
  // The environment for programs shown on the display.
  QProcessEnvironment& env() { return env_; }

  // Runs xdotool with `args`; its output, trimmed. Fails the test when it
  // does not succeed in time.
  std::string Xdotool(const QStringList& args, int timeoutMs = 20000);
  // Runs xdotool once for each of `steps`, pausing `pauseMs` after each so
  // that the program sees them as separate events.
  void Run(const QList<QStringList>& steps, int pauseMs = 60);
  // The first visible window whose name matches `name` (a regular
  // expression), waiting up to `timeoutMs` for it.
  QString WaitForWindow(const QString& name, int timeoutMs = 10000);
  // Waits up to `timeoutMs` until no visible window's name matches `name`;
  // false when one still does.
  bool WaitForNoWindow(const QString& name, int timeoutMs = 10000);
  // The window's name (title).
  std::string WindowName(const QString& window);
  // Clicks at (x, y) inside the window.
  void Click(const QString& window, int x, int y);
  // The whole screen as ImageMagick's import takes it.
  QImage Screenshot();

 private:
  // The first visible window whose name matches `name`, or empty.
  QString FirstVisible(const QString& name);
  QProcessEnvironment env_;
};

// False (with the reason) when xdotool is missing.
bool HaveXdotool(std::string* error);

}  // namespace orv::test
