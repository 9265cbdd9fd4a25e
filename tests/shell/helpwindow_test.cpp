// Help > Index (F1) and Help > Using Help show the bundled help in a window
// of the editor's own, whatever is installed on the machine; a help file
// that cannot be read gives its message and no window.
#include <QScrollBar>
#include <QTextBrowser>
#include <filesystem>

#include "shellfixture.h"

namespace orv::test {
namespace {

class HelpTest : public ShellTest {
 protected:
  // The help window's browser, or null when none is shown.
  QTextBrowser* Browser() {
    QApplication::processEvents();
    for (QWidget* top : QApplication::topLevelWidgets())
      for (QTextBrowser* b : top->findChildren<QTextBrowser*>())
        if (b->isVisible()) return b;
    return nullptr;
  }
};

TEST_F(HelpTest, IndexAndUsingHelpShowTheHelpInTheEditorsOwnWindow) {
  w->FocusCanvas();
  Key(Qt::Key_F1);
  QTextBrowser* help = Browser();
  ASSERT_NE(help, nullptr) << "F1 showed no help";
  EXPECT_EQ(help->source().fileName(), "orvan.html");
  EXPECT_TRUE(help->toPlainText().contains("Orvanta Help"));
  EXPECT_EQ(help->window()->windowTitle(), "Orvanta Help");
  EXPECT_EQ(help->verticalScrollBar()->value(), 0);  // at the index, its top

  // Using Help: the same window, at the section on using help.
  help->window()->resize(600, 400);
  Command(ed(), 9030);
  QTextBrowser* again = Browser();
  ASSERT_EQ(again, help);
  EXPECT_EQ(help->source().fragment(), "using-help");
  QApplication::processEvents();
  EXPECT_GT(help->verticalScrollBar()->value(), 0);
  EXPECT_TRUE(t.boxes->shown.empty());

  // The index again, after the window was closed.
  help->window()->close();
  ASSERT_EQ(Browser(), nullptr);
  Command(ed(), 9010);
  ASSERT_NE(Browser(), nullptr);
  EXPECT_EQ(Browser()->verticalScrollBar()->value(), 0);
}

// Escape closes the help window, and the main window has the keys again.
TEST_F(HelpTest, EscapeClosesTheHelpWindow) {
  w->FocusCanvas();
  Key(Qt::Key_F1);
  QTextBrowser* help = Browser();
  ASSERT_NE(help, nullptr);
  help->window()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(help->window()));
  QTest::keyClick(help, Qt::Key_Escape);
  EXPECT_EQ(Browser(), nullptr);
  EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
}

TEST_F(HelpTest, AHelpFileThatCannotBeReadGivesItsMessage) {
  const std::string dir = TempDir();
  ed().res.szProgramDir = dir + "/";
  for (int how = 0; how < 2; ++how) {
    // Missing, then a directory in its place.
    if (how == 1) std::filesystem::create_directory(dir + "/orvan.html");
    t.boxes->shown.clear();
    Command(ed(), 9010);
    EXPECT_EQ(Browser(), nullptr);
    EXPECT_EQ(t.boxes->Texts(), std::vector<std::string>{"File not found"});
  }
}

}  // namespace
}  // namespace orv::test
