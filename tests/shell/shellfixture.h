// The real main window on the offscreen platform, past its logo.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "shell/canvaswindow.h"
#include "shell/commands.h"
#include "shell/mainwindow.h"
#include "shell/menus.h"
#include "shell/panes.h"
#include "shell/shellstate.h"
#include "support/diagramfixture.h"
#include "support/testing.h"

namespace orv::test {

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Shell(t.ed).startProgram = [this](const std::string& program, const std::vector<std::string>&) {
      programs.push_back(program);
      return true;
    };
    Shell(t.ed).onCommand = [this](int id) { commands.push_back(id); };
    MainWindowOptions o;
    o.programDir = ORVAN_PROGRAM_DIR "/";
    o.quitOnDestroy = false;
    w = std::make_unique<MainWindow>(t.ed, o);
    w->resize(900, 760);
    if (showLogo) return;
    w->show();
    w->FinishLogo();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    // The client area is the main window's size less the menu bar.
    QApplication::processEvents();
  }
  void TearDown() override { w.reset(); }

  // Presses a key combination with the canvas focused.
  void Key(QKeyCombination k) {
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : w.get();
    QTest::keyClick(target, k.key(), k.keyboardModifiers());
  }
  Editor& ed() { return t.ed; }
  // The status bar's text, with what the last changes set shown.
  const std::string& Status() {
    if (w) w->ApplyChrome();
    return Shell(t.ed).status.szStatusText;
  }

  TestEditor t;
  std::unique_ptr<MainWindow> w;
  bool showLogo = false;
  std::vector<std::string> programs;
  std::vector<int> commands;  // every command id dispatched, in order
};

}  // namespace orv::test
