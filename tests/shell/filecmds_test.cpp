// New, Open, Save, Save As and Exit through the real main window, with the
// questions and dialogs answered by script.
#include <QScrollBar>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "diagram/definitions.h"
#include "dialogs/opendlg.h"
#include "dialogs/pagedlg.h"
#include "editor/diagramio.h"
#include "editor/status.h"
#include "platform/dialog.h"
#include "platform/pagesurface.h"
#include "render/redraw.h"
#include "shell/shellstate.h"
#include "shellfixture.h"

namespace orv::test {
namespace {

namespace fs = std::filesystem;

// Commands run their dialogs to the end before they return, so each test queues its scripts and
// box answers first, issues the command, then checks the result straight after it.
class FileFlowTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    dir = TempDir();
  }
  void Script(const std::string& name, std::function<void(DialogSession&)> s) {
    t.ed.dialogs->Script(name, std::move(s));
  }
  // The name is captured by value because the script runs later, inside the command, when this
  // parameter is already gone.
  void ScriptOpenName(const std::string& name) {
    Script("OPEN", [name](DialogSession& s) {
      s.Type(kOpenName, name);
      s.Click(kIdOk);
    });
  }
  Handle AddObject(const char* name) {
    return test::AddObject(ed(), {Rect16{1440, -1440, 2640, -2100}, "process.bmp", "Text", name});
  }
  // Dark pixels on the canvas's screen surface.
  int DarkPixels() {
    // The canvas is brought up to date first, so the count reflects the page as it stands now.
    // Each comparison adds 1 or 0: black (grey 0) counts, white (255) does not.
    w->UpdateCanvas();
    const QImage* s = w->CanvasSurface();
    int n = 0;
    for (int y = 0; y < s->height(); ++y)
      for (int x = 0; x < s->width(); ++x) n += qGray(s->pixel(x, y)) < 128;
    return n;
  }
  std::string Title() { return w->windowTitle().toStdString(); }
  std::string dir;
};

TEST_F(FileFlowTest, OpenShowsTheDiagramWholeWithItsOptions) {
  // A diagram saved with two options on.
  ed().doc.DefaultDef.bUseDefaultObject = 1;
  ed().doc.DefaultDef.bLockPosition = 1;
  AddObject("A");
  // With the path set directly, SaveDiagram writes without going through a dialog. The options are
  // already on at this point, so the file holds them.
  ed().doc.szFileName = dir + "/opts.ov1";
  ASSERT_EQ(SaveDiagram(ed()), 1);
  // Back to a fresh diagram with the options off.
  ed().doc.DefaultDef.bUseDefaultObject = 0;
  // Both options go off again, so finding them on after the open proves that they came from the
  // file.
  ed().doc.DefaultDef.bLockPosition = 0;
  FreeAllObjects(ed());
  RedrawWholePage(ed());
  // A blank canvas here is what gives the dark pixel check at the end its meaning.
  ASSERT_EQ(DarkPixels(), 0);

  // This makes the diagram count as changed; without it the open would have no reason to ask about
  // saving.
  ed().doc.history.ForgetSaved();
  t.boxes->Answer(IDNO);  // do not save the changes
  ScriptOpenName(dir + "/opts.ov1");
  QTest::mouseClick(w->Button(1010), Qt::LeftButton);

  ASSERT_EQ(t.boxes->shown.size(), 1u);
  EXPECT_EQ(t.boxes->shown[0].caption, "Prompt - 1000");
  EXPECT_EQ(ed().doc.store.Count(ChainKind::Objects), 1);
  EXPECT_FALSE(ed().doc.Unsaved());
  EXPECT_NE(Title().find("opts.ov1"), std::string::npos) << Title();
  EXPECT_TRUE(w->MenuAction(4028)->isChecked());
  EXPECT_TRUE(w->MenuAction(1520)->isChecked());
  EXPECT_FALSE(w->MenuAction(2010)->isEnabled());
  EXPECT_EQ(Status(), "Default Object on,Connection off,Shape off. Tran.Text off. Position Locked.");
  EXPECT_GT(DarkPixels(), 100);  // the object's picture is on the screen
}

TEST_F(FileFlowTest, OpenTheSampleDiagram) {
  ScriptOpenName(ORVAN_PROGRAM_DIR "/sample.ov1");
  Command(ed(), 1010);
  // The message indexes shown[0], which is fine with an empty list because the streamed part is
  // evaluated only when the expectation fails.
  EXPECT_TRUE(t.boxes->shown.empty()) << t.boxes->shown[0].text;
  EXPECT_GE(ed().doc.store.Count(ChainKind::Objects), 8);
  EXPECT_GE(ed().doc.store.Count(ChainKind::Connections), 8);
  EXPECT_GE(ed().doc.store.Count(ChainKind::Shapes), 2);
  EXPECT_GT(DarkPixels(), 2000);
}

TEST_F(FileFlowTest, SaveOfANewDiagramAsksForANameAndRetitles) {
  AddObject("A");
  ed().doc.history.ForgetSaved();
  std::string caption;
  Script("OPEN", [&](DialogSession& s) {
    caption = s.proc().Caption();
    // The name is typed without an extension, yet the file checked for below is first.ov1, so the
    // save has to add it.
    s.Type(kOpenName, dir + "/first");
    s.Click(kIdOk);
  });
  Key(QKeyCombination(Qt::Key_F3));
  EXPECT_EQ(caption, "Save");
  EXPECT_TRUE(fs::exists(dir + "/first.ov1"));
  EXPECT_FALSE(ed().doc.Unsaved());
  EXPECT_EQ(ed().doc.bNamed, 1);
  EXPECT_NE(Title().find("first.ov1"), std::string::npos) << Title();

  // A named diagram is saved under its name without a dialog.
  const auto runs = t.ed.dialogs->ran.size();
  // Marked as changed again so that the second F3 has a visible effect: Unsaved turns false while
  // the number of dialogs run stays the same.
  ed().doc.history.ForgetSaved();
  Key(QKeyCombination(Qt::Key_F3));
  EXPECT_EQ(t.ed.dialogs->ran.size(), runs);
  EXPECT_FALSE(ed().doc.Unsaved());
}

// Ctrl+S is a second key for Save: a named diagram is written under its
// name without a dialog.
TEST_F(FileFlowTest, CtrlSSavesAsF3Does) {
  AddObject("A");
  ed().doc.szFileName = dir + "/keys.ov1";
  // Name and flag are set by hand to reach the state that a first save through the dialog leaves
  // behind.
  ed().doc.bNamed = 1;
  ed().doc.history.ForgetSaved();
  const auto runs = t.ed.dialogs->ran.size();
  Key(QKeyCombination(Qt::CTRL | Qt::Key_S));
  EXPECT_EQ(t.ed.dialogs->ran.size(), runs);
  EXPECT_TRUE(fs::exists(dir + "/keys.ov1"));
  EXPECT_FALSE(ed().doc.Unsaved());
}

TEST_F(FileFlowTest, SaveAsOverAnotherFileAsksFirst) {
  // The temporary stream closes at the end of the statement, so the file is complete on disk
  // before the dialog looks for it. Its one word shows later whether anything was written over it.
  std::ofstream(dir + "/other.ov1") << "keep";
  ed().doc.history.ForgetSaved();
  Script("OPEN", [&](DialogSession& s) {
    s.Type(kOpenName, dir + "/other.ov1");
    t.boxes->Answer(IDNO);
    s.Click(kIdOk);  // No keeps the dialog open
    EXPECT_FALSE(s.Ended());
    // After No the dialog is still running, so the script has to cancel it for the command to
    // return.
    s.Click(kIdCancel);
  });
  Command(ed(), 1030);
  ASSERT_EQ(t.boxes->shown.size(), 1u);
  EXPECT_EQ(t.boxes->shown[0].text, "File already exists. Do you want to overwrite it?");
  std::ifstream in(dir + "/other.ov1");
  std::string kept;
  in >> kept;
  EXPECT_EQ(kept, "keep");
  // Nothing was written, so the changes must still count as unsaved.
  EXPECT_TRUE(ed().doc.Unsaved());
}

TEST_F(FileFlowTest, NewWithUnsavedChangesSavesOnYesThenStartsAnEmptyDiagram) {
  AddObject("A");
  ed().doc.szFileName = dir + "/named.ov1";
  ed().doc.bNamed = 1;
  ed().doc.history.ForgetSaved();
  // The diagram is already named, so Yes saves it without an OPEN dialog and PAGE is the only one
  // that needs a script.
  t.boxes->Answer(IDYES);
  Script("PAGE", [](DialogSession& s) {
    s.Click(page_dialog::kIdWide);  // Wide
    s.Click(kIdOk);
  });
  Key(Qt::CTRL | Qt::Key_N);
  EXPECT_TRUE(fs::exists(dir + "/named.ov1"));
  EXPECT_EQ(ed().doc.store.Count(ChainKind::Objects), 0);
  // The new diagram counts as unsaved although it holds no objects.
  EXPECT_TRUE(ed().doc.Unsaved());
  EXPECT_EQ(ed().doc.bNamed, 0);
  // "/Untitled" is nine characters long, so this compares the tail of the title whatever comes
  // before it.
  EXPECT_EQ(Title().substr(Title().size() - 9), "/Untitled");
  // The new page is Wide Letter: 960 x 768 pixels, and the canvas follows.
  EXPECT_EQ(ed().page->width(), 960);
  EXPECT_EQ(ed().page->height(), 768);
  EXPECT_EQ(ed().view.ptPageSizeX, 960);
}

TEST_F(FileFlowTest, NewWhoseSaveIsCancelledKeepsTheDiagram) {
  Handle h = AddObject("A");
  ed().doc.history.ForgetSaved();
  t.boxes->Answer(IDYES);
  // The diagram has no name yet, so Yes leads to the save dialog, and cancelling that must stop
  // New before its PAGE dialog, as the count below checks.
  Script("OPEN", [](DialogSession& s) { s.Click(kIdCancel); });
  Command(ed(), 1000);
  EXPECT_NE(ed().doc.store.Object(h), nullptr);
  EXPECT_EQ(std::count(t.ed.dialogs->ran.begin(), t.ed.dialogs->ran.end(), "PAGE"), 0);
}

// File > New shows the new page in the default text style, and Cancel in
// its PAGE dialog leaves the open diagram as it was, page and all.
TEST_F(FileFlowTest, NewCancelledInItsPageDialogChangesNothing) {
  Handle h = AddObject("A");
  SetFieldText(ed().doc.PageDef.text, "Title");
  ed().doc.PageDef.style.pointSize = 14;
  ed().doc.PageDef.style.font.lfWeight = 700;
  // Guards the test itself: if the default size were also 14, the style shown in the dialog could
  // not tell the default from the open page's own.
  ASSERT_NE(ed().doc.PageDef.style.pointSize, ed().doc.DefaultDef.style.pointSize);
  RedrawWholePage(ed());
  // Marked as saved so that New goes to its PAGE dialog without a save question, and so that a
  // stray change would show in Unsaved afterwards.
  ed().doc.history.MarkSaved();
  const PageDefinition before = ed().doc.PageDef;
  // A deep copy, so that later drawing on the page cannot alter the picture it is compared with.
  const QImage page = ed().page->image().copy();
  std::string shownStyle;
  Script("PAGE", [&shownStyle](DialogSession& s) {
    // The style is read while the dialog is still open, before Cancel ends it.
    shownStyle = s.Text(page_dialog::kIdStyle);
    s.Click(kIdCancel);
  });
  Command(ed(), 1000);
  EXPECT_EQ(shownStyle, DescribeTextStyle(ed().doc.DefaultDef.style));
  // Compares every byte of the definition, so a change to any of its fields fails the test, not
  // only to the ones set above.
  EXPECT_EQ(std::memcmp(&before, &ed().doc.PageDef, sizeof before), 0);
  EXPECT_EQ(ed().doc.PageDef.style.pointSize, 14);
  EXPECT_NE(ed().doc.store.Object(h), nullptr);
  EXPECT_FALSE(ed().doc.Unsaved());
  EXPECT_TRUE(ed().page->image() == page);
}

TEST_F(FileFlowTest, ExitWithYesWhoseSaveIsCancelledKeepsRunning) {
  AddObject("A");
  ed().doc.history.ForgetSaved();
  t.boxes->Answer(IDYES);
  Script("OPEN", [](DialogSession& s) { s.Click(kIdCancel); });
  // Closing the window takes the same save question as the Exit command, and a cancelled save must
  // leave the window visible and no exit requested.
  w->close();
  EXPECT_FALSE(Shell(ed()).exitRequested);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(ed().doc.store.Count(ChainKind::Objects), 1);
}

TEST_F(FileFlowTest, ExitWithYesSavesAndEnds) {
  AddObject("A");
  ed().doc.history.ForgetSaved();
  t.boxes->Answer(IDYES);
  ScriptOpenName(dir + "/last");
  Command(ed(), 1080);
  EXPECT_TRUE(fs::exists(dir + "/last.ov1"));
  EXPECT_TRUE(Shell(ed()).exitRequested);
}

TEST_F(FileFlowTest, OpeningAMissingFileKeepsTheDiagramAndItsName) {
  Handle h = AddObject("A");
  const std::string before = Title();
  ScriptOpenName(dir + "/missing.ov1");
  Command(ed(), 1010);
  ASSERT_FALSE(t.boxes->shown.empty());
  // Looks at the last box only, so the test does not depend on how many were shown before it.
  EXPECT_EQ(t.boxes->shown.back().text, "File not found");
  EXPECT_NE(ed().doc.store.Object(h), nullptr);
  EXPECT_EQ(Title(), before);
}

TEST_F(FileFlowTest, StartingWithAFileOpensItAfterTheLogo) {
  // The fixture's window goes first, so that two windows never share the one editor.
  w.reset();
  MainWindowOptions o;
  o.programDir = ORVAN_PROGRAM_DIR "/";
  o.quitOnDestroy = false;
  w = std::make_unique<MainWindow>(t.ed, o);
  // The file is handed over before the window is shown and must be open once FinishLogo returns.
  w->OpenAfterStart(ORVAN_PROGRAM_DIR "/sample.ov1");
  w->show();
  w->FinishLogo();
  EXPECT_GE(ed().doc.store.Count(ChainKind::Objects), 8);
  EXPECT_NE(Title().find("sample.ov1"), std::string::npos) << Title();
  EXPECT_GT(DarkPixels(), 2000);
}

// The menu's Print, Printer Setup and Export reach their dialogs; Print
// redraws the page whole when its dialog closes.
TEST_F(FileFlowTest, PrintAndExportCommandsRunTheirDialogs) {
  // No redraw follows the add, so dark pixels after the cancelled Print can come only from the
  // redraw at its close.
  AddObject("Shown");
  std::string caption;
  Script("PRINT", [&](DialogSession& s) {
    caption = s.proc().Caption();
    s.Click(kIdCancel);
  });
  Command(ed(), 1040);
  EXPECT_EQ(caption, "Print");
  EXPECT_GT(DarkPixels(), 0);  // the object was drawn by the whole redraw

  // The script types a bare name, which is resolved against this directory; shot.bmp is then
  // expected there.
  ed().files.currentDir = dir;
  Script("OPEN", [&](DialogSession& s) {
    caption = s.proc().Caption();
    s.Type(kOpenName, "shot");
    s.Click(kIdOk);
  });
  Command(ed(), 1035);
  // Save and Export both run the dialog named OPEN, so the caption is what tells them apart.
  EXPECT_EQ(caption, "Export");
  EXPECT_TRUE(fs::exists(fs::path(dir) / "shot.bmp"));
  // Command 1050 is checked only for having a handler; its dialog is not run here.
  EXPECT_TRUE(IsConnectedCommand(1035) && IsConnectedCommand(1040) && IsConnectedCommand(1050));
}

}  // namespace
}  // namespace orv::test
