// What the editor remembers between runs: the recent diagrams, the places
// of its windows, the OPEN dialog's folder and the rulers, kept in a
// settings file of the user's and never in a diagram.
#include <QMenu>
#include <QScreen>

#include "canvas/opendiagram.h"
#include "editor/commandids.h"
#include "editor/diagramio.h"
#include "shell/settings.h"
#include "shell/toolboxwindow.h"
#include "shellfixture.h"
#include "support/files.h"

namespace orv::test {
namespace {

TEST(RememberedSettings, RecentFilesAreTheLastEightNewestFirst) {
  const std::string file = TempDir() + "/orvan.conf";
  {
    RememberedSettings s(file);
    for (int i = 1; i <= 10; ++i) s.AddRecentFile("/d/" + std::to_string(i) + ".ov1");
    s.AddRecentFile("/d/5.ov1");  // again: it moves to the front
    s.AddRecentFile("/d/caf\xE9 \xC3\xA9.ov1");  // any bytes a name may hold
  }
  RememberedSettings s(file);
  EXPECT_EQ(s.RecentFiles(), (std::vector<std::string>{"/d/caf\xE9 \xC3\xA9.ov1", "/d/5.ov1", "/d/10.ov1", "/d/9.ov1",
                                                       "/d/8.ov1", "/d/7.ov1", "/d/6.ov1", "/d/4.ov1"}));
  s.RemoveRecentFile("/d/10.ov1");
  EXPECT_EQ(s.RecentFiles().size(), 7u);
  EXPECT_EQ(RememberedSettings(file).RecentFiles()[2], "/d/9.ov1");
}

TEST(RememberedSettings, WithoutAFileNothingIsKept) {
  RememberedSettings s("");
  s.AddRecentFile("/d/a.ov1");
  s.SetRulers(true);
  s.SetOpenFolder("/d");
  EXPECT_TRUE(s.RecentFiles().empty());
  EXPECT_FALSE(s.Rulers());
  EXPECT_EQ(s.OpenFolder(), "");
  EXPECT_FALSE(s.ToolboxPlace().has_value());
}

// The real main window with a settings file of the test's own.
class RememberedTest : public ShellTest {
 protected:
  void SetUp() override {
    dir = TempDir();
    settingsFile = dir + "/config/orvan.conf";
    Shell(t.ed).onCommand = [this](int id) { commands.push_back(id); };
    Start();
  }
  // A main window past its logo, as a new run of the editor starts one:
  // the editor forgets what the last run left in it.
  void Start() {
    w.reset();
    ed().doc.bNamed = 0;
    ed().view.bRuler = 0;
    ed().files.currentDir.clear();
    ed().library.bToolboxShown = false;
    MainWindowOptions o;
    o.programDir = ORVAN_PROGRAM_DIR "/";
    o.quitOnDestroy = false;
    o.settingsFile = settingsFile;
    w = std::make_unique<MainWindow>(t.ed, o);
    w->show();
    w->FinishLogo();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
  }
  // A diagram saved as `name` in the test's folder, then opened or saved
  // by the editor.
  std::string Saved(const std::string& name) {
    TestEditor other;
    other.ed.doc.szFileName = dir + "/" + name;
    EXPECT_EQ(SaveDiagram(other.ed), 1);
    return other.ed.doc.szFileName;
  }
  void Exit() {
    ed().doc.history.MarkSaved();
    Key(Qt::CTRL | Qt::Key_Q);
    ASSERT_TRUE(Shell(ed()).exitRequested);
    Shell(ed()).exitRequested = false;
  }
  // File > Open Recent, filled as when it opens.
  QMenu* RecentMenu() {
    QMenu* recent = nullptr;
    for (QAction* a : w->TopMenu(0)->actions())
      if (a->menu() && a->text() == kOpenRecentMenu) recent = a->menu();
    EXPECT_NE(recent, nullptr);
    if (recent) Q_EMIT recent->aboutToShow();
    return recent;
  }
  QStringList RecentItems() {
    QStringList texts;
    if (QMenu* recent = RecentMenu())
      for (QAction* a : recent->actions()) texts << a->text();
    return texts;
  }

  std::string dir, settingsFile;
};

// Each diagram opened or saved goes first; after a restart the menu lists
// them, newest first, and an item opens its diagram.
TEST_F(RememberedTest, OpenRecentListsTheDiagramsOpenedOrSavedAndOpensThem) {
  const std::string first = Saved("first.ov1"), second = Saved("second.ov1");
  ASSERT_TRUE(OpenDiagramNamed(ed(), first, PasswordGate()));
  QApplication::processEvents();
  ed().doc.szFileName = second;
  ASSERT_EQ(SaveDiagram(ed()), 1);
  Exit();
  Start();
  EXPECT_EQ(RecentItems(), (QStringList{QString::fromStdString("&1 " + second), QString::fromStdString("&2 " + first)}));
  commands.clear();
  RecentMenu()->actions().at(1)->trigger();
  EXPECT_EQ(ed().doc.szFileName, first);
  EXPECT_EQ(ed().doc.bNamed, 1);
  EXPECT_NE(std::find(commands.begin(), commands.end(), kCmdOpenRecent + 1), commands.end());
  EXPECT_EQ(RecentItems().front(), QString::fromStdString("&1 " + first));
}

// A diagram that is gone is taken off the list, with a message naming it,
// and the diagram on screen stays.
TEST_F(RememberedTest, AMissingRecentDiagramIsTakenOffTheList) {
  const std::string gone = Saved("gone.ov1"), kept = Saved("kept.ov1");
  ASSERT_TRUE(OpenDiagramNamed(ed(), gone, PasswordGate()));
  QApplication::processEvents();
  ASSERT_TRUE(OpenDiagramNamed(ed(), kept, PasswordGate()));
  QApplication::processEvents();
  ASSERT_EQ(RecentItems().size(), 2);
  std::remove(gone.c_str());
  RecentMenu()->actions().at(1)->trigger();
  EXPECT_EQ(t.boxes->Texts(), std::vector<std::string>{"File not found"});
  EXPECT_EQ(ed().doc.szFileName, kept);
  EXPECT_EQ(RecentItems(), QStringList{QString::fromStdString("&1 " + kept)});
}

// The window's place and size, the toolbox's place, the OPEN dialog's
// folder and the rulers come back in the next run; the diagram's bytes
// hold none of it.
TEST_F(RememberedTest, PlacesFolderAndRulersComeBackInTheNextRun) {
  const std::string diagram = Saved("plain.ov1");
  const std::string bytes = ReadBytes(diagram);
  w->setGeometry(QRect(QPoint(40, 30), QSize(700, 560)));
  Key(Qt::CTRL | Qt::Key_R);  // rulers on
  Key(Qt::CTRL | Qt::Key_T);  // the toolbox
  ASSERT_NE(w->Toolbox(), nullptr);
  w->Toolbox()->move(w->geometry().topLeft() + QPoint(300, 120));
  const QPoint toolbox = w->Toolbox()->pos();
  ed().files.currentDir = dir;
  ASSERT_TRUE(OpenDiagramNamed(ed(), diagram, PasswordGate()));
  const QRect geometry = w->geometry();
  Exit();
  Start();
  EXPECT_EQ(w->geometry(), geometry);
  EXPECT_EQ(ed().view.bRuler, 1);
  EXPECT_NE(w->HorizontalRuler(), nullptr);
  EXPECT_EQ(ed().files.currentDir, dir);
  Key(Qt::CTRL | Qt::Key_T);
  ASSERT_NE(w->Toolbox(), nullptr);
  EXPECT_EQ(w->Toolbox()->pos(), toolbox);
  EXPECT_EQ(ReadBytes(diagram), bytes);
}

// A maximised window comes back maximised, and its size before it was
// maximised is kept for when it is not.
TEST_F(RememberedTest, AMaximisedWindowComesBackMaximised) {
  w->setGeometry(QRect(QPoint(50, 40), QSize(640, 500)));
  const QRect normal = w->geometry();
  w->showMaximized();
  QApplication::processEvents();
  ASSERT_TRUE(w->isMaximized());
  Exit();
  Start();
  EXPECT_TRUE(w->isMaximized());
  w->showNormal();
  QApplication::processEvents();
  EXPECT_EQ(w->geometry(), normal);
}

}  // namespace
}  // namespace orv::test
