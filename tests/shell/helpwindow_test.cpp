// Help > Index (F1) and Help > Using Help show the bundled help in a window
// of the editor's own, whatever is installed on the machine; a help file
// that cannot be read gives its message and no window.
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <filesystem>

#include "shellfixture.h"
#include "shell/shellstate.h"
#include "support/files.h"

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

// The help shows its own page and the pages beside it, nothing else: a
// link that leaves the folder, names another kind of file or goes through
// a link is not followed, nothing is loaded from elsewhere, and a web link
// starts the browser only after the user agreed.
TEST_F(HelpTest, TheHelpReachesOnlyItsOwnPagesAndAsksBeforeTheWeb) {
  namespace fs = std::filesystem;
  const std::string root = TempDir(), dir = root + "/prog";
  fs::create_directories(dir + "/sub");
  WriteBytes(root + "/secret.html", "<p>SECRET outside</p>");
  WriteBytes(dir + "/orvan.html",
             "<h1>Orvanta Help</h1><p><a href=\"../secret.html\">outside</a></p>"
             "<p><a href=\"https://example.com/orvanta\">website</a></p><p><a href=\"other.html\">other</a></p>");
  WriteBytes(dir + "/other.html", "<p>The other page</p>");
  WriteBytes(dir + "/notes.txt", "SECRET notes");
  WriteBytes(dir + "/sub/deep.html", "<p>SECRET deep</p>");
  WriteBytes(dir + "/pic.png", "picture bytes");
  fs::create_symlink(root + "/secret.html", dir + "/linked.html");
  ed().res.szProgramDir = dir + "/";
  std::vector<std::vector<std::string>> started;
  Shell(ed()).startProgram = [&](const std::string& program, const std::vector<std::string>& args) {
    std::vector<std::string> call{program};
    call.insert(call.end(), args.begin(), args.end());
    started.push_back(call);
    return true;
  };
  Command(ed(), 9010);
  QTextBrowser* help = Browser();
  ASSERT_NE(help, nullptr);

  // Clicked with the mouse: the link out of the folder stays unfollowed,
  // the web link asks (No), the page beside opens.
  auto click = [&](const char* text) {
    QTextCursor at = help->document()->find(QString::fromLatin1(text));
    ASSERT_FALSE(at.isNull()) << text;
    at.setPosition(at.selectionStart() + 1);
    const QPoint p = help->cursorRect(at).center();
    QTest::mouseClick(help->viewport(), Qt::LeftButton, {}, p);
    QApplication::processEvents();
  };
  click("outside");
  EXPECT_EQ(help->source().fileName(), "orvan.html");
  EXPECT_FALSE(help->toPlainText().contains("SECRET"));
  t.boxes->Answer(IDNO);
  click("website");
  EXPECT_EQ(t.boxes->Captions(), std::vector<std::string>{"Prompt - 1011"});
  EXPECT_TRUE(started.empty());
  t.boxes->shown.clear();
  click("other");
  EXPECT_EQ(help->source().fileName(), "other.html");
  EXPECT_TRUE(help->toPlainText().contains("The other page"));
  for (const char* link : {"../secret.html", "/etc/passwd", "file:///etc/passwd", "sub/deep.html", "notes.txt",
                           "linked.html", "missing.html", "ftp://example.com/x.html", "javascript:alert(1)"}) {
    Q_EMIT help->anchorClicked(QUrl(link));
    EXPECT_EQ(help->source().fileName(), "other.html") << link;
    EXPECT_FALSE(help->toPlainText().contains("SECRET")) << link;
  }
  EXPECT_TRUE(help->loadResource(QTextDocument::ImageResource, QUrl("pic.png")).isValid());
  for (const char* resource : {"http://127.0.0.1:9/x.png", "https://example.com/x.png", "file:///etc/passwd",
                               "../secret.html", "sub/deep.html"})
    EXPECT_FALSE(help->loadResource(QTextDocument::ImageResource, QUrl(resource)).isValid()) << resource;
  EXPECT_TRUE(t.boxes->shown.empty());

  // A web link: asked first; No starts nothing, Yes the browser.
  t.boxes->Answer(IDNO);
  Q_EMIT help->anchorClicked(QUrl("https://example.com/orvanta"));
  EXPECT_TRUE(started.empty());
  t.boxes->Answer(IDYES);
  Q_EMIT help->anchorClicked(QUrl("https://example.com/orvanta"));
  EXPECT_EQ(started, (std::vector<std::vector<std::string>>{{"xdg-open", "https://example.com/orvanta"}}));
  EXPECT_EQ(t.boxes->Captions(), (std::vector<std::string>{"Prompt - 1011", "Prompt - 1011"}));
  EXPECT_EQ(t.boxes->Texts().front(), "Open https://example.com/orvanta in the web browser ?");
  EXPECT_EQ(help->source().fileName(), "other.html");
}

}  // namespace
}  // namespace orv::test
