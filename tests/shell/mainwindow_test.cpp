// The real main window: its menu, accelerators, zoom and ruler commands,
// status texts, toolbar text box, logo and exit.
#include <QAbstractButton>
#include <QEventLoop>
#include <QLabel>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <map>

#include "canvas/textbox.h"
#include "diagram/definitions.h"
#include "editor/commandids.h"
#include "editor/diagramio.h"
#include "editor/menustate.h"
#include "editor/pagebitmap.h"
#include "editor/status.h"
#include "objects/bitmapfile.h"
#include "platform/pagesurface.h"
#include "render/redraw.h"
#include "platform/dialog.h"
#include "shell/layout.h"
#include "shell/ruler.h"
#include "shellfixture.h"
#include "shell/shellstate.h"

namespace orv::test {
namespace {

// One row of the expected menu. Rows are matched to the real menu by position, so a new command
// must be entered at the place where the menu shows it.
struct Expected {
  int id;
  // The item's own text, with its mnemonic and any key after a tab; the keys in kAddedKeys are
  // appended to it before comparing.
  const char* text;
};

// Every command item of "MainMenu", in menu order, with its text.
const Expected kMenu[] = {
    {1000, "&New...\tCtrl-N"},
    {1010, "&Open..."},
    {1020, "&Save\tF3"},
    {1030, "Save&As..."},
    {1035, "E&xport..."},
    {1040, "&Print..."},
    {1050, "Printer &Setup..."},
    {1060, "Pa&ge Setup..."},
    {1070, "&Dos"},
    {1080, "&Exit\tAlt-F4"},
    {1502, "U&ndo\tCtrl+Z"},
    {1503, "Re&do\tCtrl+Y"},
    {1510, "C&ut\tShift+Del"},
    {1517, "C&opy\tCtrl+Ins"},
    {1515, "&Paste\tShift+Ins"},
    {1500, "&Clear\tDel"},
    {1518, "&Refresh"},
    {1530, "C&enter"},
    {1535, "&Marker"},
    {1540, "&Vertical"},
    {1545, "&Horizontal"},
    {1550, "&Vertical"},
    {1555, "&Horizontal"},
    {1560, "Si&ze..."},
    {1565, "Re&fer..."},
    {1577, "&Font ..."},
    {1575, "&Template..."},
    {4028, "Use Default Ob&ject Definition"},
    {4020, "Use Default &Connection Definition"},
    {4025, "Use Default &Shape Definition"},
    {4030, "Enable &Transparent Text"},
    {1520, "&Lock Object Position"},
    {5030, "Show Co&nnection"},
    {5020, "Show Ruler &Guide"},
    {1800, "&Rectangle..."},
    {1810, "&Ellipse..."},
    {1820, "&Diamond..."},
    {1830, "&Hexagon..."},
    {1840, "&Octagon..."},
    {1850, "&Up..."},
    {1860, "&Down..."},
    {1870, "&Left..."},
    {1880, "&Right..."},
    {2000, "&Objects...\tCtrl-O"},
    {2010, "&ToolBox\tCtrl-T"},
    {2020, "&Ruler\tCtrl-R"},
    {5010, "&100%\tCtrl-A"},
    {5015, "&50%\tCtrl-F"},
    {5050, "Zoom &In\tCtrl++"},
    {5055, "Zoom O&ut\tCtrl+-"},
    {5060, "&Fit Page"},
    {4010, "&Connection Default..."},
    {4050, "&Shape Default..."},
    {4070, "&Font Default..."},
    {4040, "&ToolBox..."},
    {4060, "&Object List..."},
    {4065, "&Connector List..."},
    {9010, "&Index\tF1"},
    {9030, "&Using Help"},
    {9040, "&About..."},
};

// What the menu shows after an item's own text: the other keys of the
// command, the desktop's standard keys among them.
const std::map<int, std::string> kAddedKeys = {
    {1010, "\tCtrl+Shift+O"}, {1020, ", Ctrl+S"},       {1030, "\tCtrl+Shift+S"}, {1040, "\tCtrl+P"},
    {1080, ", Ctrl+Q"},       {1503, ", Ctrl+Shift+Z"}, {1510, ", Ctrl+X"},        {1517, ", Ctrl+C"},
    {1515, ", Ctrl+V"},
};

// Walks the menu depth first and appends to out without clearing it, so one vector can gather
// several top menus in turn. A submenu's items land where the submenu stands, which gives the flat
// order of kMenu.
void CollectActions(QMenu* menu, std::vector<QAction*>& out) {
  for (QAction* a : menu->actions()) {
    // An entry that opens a submenu is not recorded itself; only its items are. Separators are
    // dropped because kMenu has no rows for them.
    if (a->menu())
      CollectActions(a->menu(), out);
    else if (!a->isSeparator())
      out.push_back(a);
  }
}

TEST_F(ShellTest, MenuHasEveryItemWithItsTextAndId) {
  std::vector<QAction*> actions;
  std::vector<std::string> popups;
  for (QAction* top : w->menuBar()->actions()) {
    popups.push_back(top->text().toStdString());
    CollectActions(top->menu(), actions);
  }
  EXPECT_EQ(popups, (std::vector<std::string>{"&File", "&Edit", "&Options", "&Shape", "&View", "&Configuration",
                                              "&Help"}));
  // This must stop the test on a mismatch: the loop below indexes kMenu by the action's position,
  // and a longer menu would read past the table.
  ASSERT_EQ(actions.size(), std::size(kMenu));
  for (std::size_t i = 0; i < actions.size(); ++i) {
    EXPECT_EQ(actions[i]->data().toInt(), kMenu[i].id) << i;
    // Save has a key of its own, so its addition continues the list: "&Save\tF3" and ", Ctrl+S"
    // give "&Save\tF3, Ctrl+S". Open has none, so its addition brings the tab:
    // "&Open...\tCtrl+Shift+O".
    const auto added = kAddedKeys.find(kMenu[i].id);
    EXPECT_EQ(actions[i]->text().toStdString(),
              kMenu[i].text + (added == kAddedKeys.end() ? std::string() : added->second))
        << kMenu[i].id;
  }
}

TEST_F(ShellTest, SubmenusCarryTheirItems) {
  // Finds a submenu by its text in the top menu at topIndex, counted from 0 in menu bar order: 1
  // is Edit, 3 Shape, 4 View. The result is null when nothing matches, so each use is preceded by
  // an assertion.
  auto submenu = [&](int topIndex, const char* text) -> QMenu* {
    for (QAction* a : w->TopMenu(topIndex)->actions())
      if (a->menu() && a->text() == text) return a->menu();
    return nullptr;
  };
  ASSERT_NE(submenu(1, "&Align"), nullptr);
  EXPECT_EQ(submenu(1, "&Align")->actions().size(), 3);
  ASSERT_NE(submenu(3, "&Triangle"), nullptr);
  EXPECT_EQ(submenu(3, "&Triangle")->actions().size(), 4);
  ASSERT_NE(submenu(4, "View &Mode"), nullptr);
  EXPECT_EQ(submenu(4, "View &Mode")->actions()[0]->data().toInt(), 5010);
}

TEST_F(ShellTest, StartUpGraysTheItemsItShould) {
  for (int id : GroupItems()) EXPECT_FALSE(w->MenuAction(id)->isEnabled()) << id;
  // The editor starts at actual size, so 100% is gray as the zoom already chosen, while 50% can be
  // picked.
  EXPECT_FALSE(w->MenuAction(5010)->isEnabled());
  EXPECT_TRUE(w->MenuAction(5015)->isEnabled());
  // The ruler guide can be chosen only while the rulers show, and they are off at start.
  EXPECT_FALSE(w->MenuAction(5020)->isEnabled());
  EXPECT_FALSE(w->MenuAction(1535)->isEnabled());
  EXPECT_FALSE(w->MenuAction(4030)->isChecked());
  for (int id : {1517, 1510, 1515}) EXPECT_FALSE(w->Button(id)->isEnabled()) << id;
  EXPECT_TRUE(w->Button(1020)->isEnabled());
  EXPECT_FALSE(w->TextBoxWidget()->isEnabled());
  EXPECT_FALSE(ed().doc.Unsaved());
  // The title names the current directory and Untitled.
  std::string title = w->windowTitle().toStdString();
  // Searching backwards from position 0 can match only at the very start, so this is a test for
  // the prefix.
  EXPECT_EQ(title.rfind("Orvanta - ", 0), 0u) << title;
  // Nine is the length of "/Untitled". Only the end is compared because the directory before it
  // depends on where the test runs.
  EXPECT_EQ(title.substr(title.size() - 9), "/Untitled") << title;
}

TEST_F(ShellTest, AcceleratorsReachTheirCommands) {
  for (const AcceleratorDef& acc : Accelerators()) {
    // Exit would close the window while the loop still needs it for the remaining keys, so its key
    // is pressed last, after the loop.
    if (acc.id == 1080) continue;  // ends the window; below
    // The list is emptied for each key, so that the first entry afterwards belongs to this key and
    // not to an earlier one.
    commands.clear();
    Key(QKeyCombination::fromCombined(acc.key));
    ASSERT_FALSE(commands.empty()) << "command " << acc.id;
    EXPECT_EQ(commands.front(), acc.id);
    // A command can move the focus elsewhere, so the canvas gets it back before the next key is
    // sent.
    w->FocusCanvas();
  }
  // Ctrl+N opened the PAGE dialog in its New form.
  EXPECT_NE(std::find(t.ed.dialogs->ran.begin(), t.ed.dialogs->ran.end(), "PAGE"), t.ed.dialogs->ran.end());

  commands.clear();
  Key(Qt::ALT | Qt::Key_F4);
  EXPECT_EQ(commands, std::vector<int>{1080});
}

TEST_F(ShellTest, ZoomCommandsChangeTheLayoutAndResetScrolling) {
  // The scroll bar's thickness depends on the widget style in use, so it is asked for instead of
  // being written as a number.
  const int sb = w->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  // The page is scrolled down first; otherwise the zeros expected after the zoom would hold even
  // if the zoom reset nothing.
  ASSERT_TRUE(ScrollByKey(ed(), VK_NEXT, false));
  EXPECT_GT(ed().view.nScrollY, 0);

  Key(Qt::CTRL | Qt::Key_F);
  EXPECT_EQ(ed().view.nViewMode, 1);
  EXPECT_EQ(ed().view.nScrollX, 0);
  EXPECT_EQ(ed().view.nScrollY, 0);
  EXPECT_FALSE(w->MenuAction(5015)->isEnabled());
  EXPECT_TRUE(w->MenuAction(5010)->isEnabled());
  // At 50 % a Tall Letter page is 384 x 480 pixels and fits the window.
  EXPECT_EQ(w->Canvas()->geometry(), QRect(0, 25, 384, 480));
  EXPECT_FALSE(w->Canvas()->VerticalBar()->isVisible());

  Key(Qt::CTRL | Qt::Key_A);
  EXPECT_EQ(ed().view.nViewMode, 0);
  EXPECT_FALSE(w->MenuAction(5010)->isEnabled());
  EXPECT_TRUE(w->MenuAction(5015)->isEnabled());
  const int clientH = w->ClientArea()->height();
  // At 100% the page is 768 pixels wide, twice the 384 above, and the vertical bar stands beside
  // it. The height is what remains between the 25 pixel strip at the top and the 22 pixel status
  // bar.
  EXPECT_EQ(w->Canvas()->geometry(), QRect(0, 25, 768 + sb, clientH - 25 - 22));
  EXPECT_TRUE(w->Canvas()->VerticalBar()->isVisible());
}

TEST_F(ShellTest, RulerCommandAddsAndRemovesTheRulers) {
  const int clientH = w->ClientArea()->height();
  Key(Qt::CTRL | Qt::Key_R);
  // The ruler widgets exist only while the rulers are on: the second Ctrl+R makes both pointers
  // null again, so a ruler pointer must not be kept across the command.
  ASSERT_NE(w->HorizontalRuler(), nullptr);
  ASSERT_NE(w->VerticalRuler(), nullptr);
  EXPECT_TRUE(w->MenuAction(2020)->isChecked());
  EXPECT_TRUE(w->MenuAction(5020)->isEnabled());
  const QRect canvas = w->Canvas()->geometry();
  // Each ruler is 25 pixels thick, so the canvas moves from (0, 25) to (25, 50), and its height
  // shrinks by another 25.
  EXPECT_EQ(canvas.topLeft(), QPoint(25, 50));
  EXPECT_EQ(canvas.height(), clientH - 25 - 25 - 22);
  EXPECT_EQ(w->HorizontalRuler()->geometry(), QRect(25, 25, canvas.width(), 25));
  EXPECT_EQ(w->VerticalRuler()->geometry(), QRect(0, 50, 25, canvas.height()));

  Key(Qt::CTRL | Qt::Key_R);
  EXPECT_EQ(w->HorizontalRuler(), nullptr);
  EXPECT_EQ(w->VerticalRuler(), nullptr);
  EXPECT_FALSE(w->MenuAction(2020)->isChecked());
  EXPECT_FALSE(w->MenuAction(5020)->isEnabled());
  EXPECT_EQ(w->Canvas()->geometry().topLeft(), QPoint(0, 25));
}

TEST_F(ShellTest, ARulerScrolledByOneInchStartsWithTheInchOne) {
  Key(Qt::CTRL | Qt::Key_R);
  // 96 pixels are one inch at 100%, so the inch 1 falls exactly on the ruler's left end, at
  // position 0.
  ed().view.nScrollX = 96;
  std::vector<RulerTick> ticks = RulerTicks(ed(), true, 400);
  ASSERT_FALSE(ticks.empty());
  EXPECT_EQ(ticks[0].pos, 0);
  // The length tells the kind of tick, in twips: 350 for a whole inch, 250 for the half inch at
  // index 5, and 150 for the other tenths, such as index 1.
  EXPECT_EQ(ticks[0].length, 350);
  EXPECT_EQ(ticks[0].label, "1");
  EXPECT_EQ(ticks[5].length, 250);
  EXPECT_EQ(ticks[1].length, 150);
  // At 50 % a tenth inch of the page is 72 twips of the ruler.
  ed().view.nViewMode = 1;
  ed().view.nScrollX = 0;
  ticks = RulerTicks(ed(), true, 400);
  // Ten ticks of 72 twips each put inch 1 at 720. At 1440 twips and 96 pixels to the inch a pixel
  // is 15 twips, which gives pixel 48 in the picture below.
  EXPECT_EQ(ticks[10].pos, 720);
  EXPECT_EQ(ticks[10].label, "1");
  // The ruler stops after the page's last whole inch.
  EXPECT_EQ(ticks.back().label, "8");
  // Its picture: the long tick of inch 1 at pixel 48 reaches 23 pixels down.
  QImage img = w->HorizontalRuler()->Rendered();
  // Row 20 is reached by the long tick alone: 350 twips are 23 pixels, while 250 and 150 are only
  // 16 and 10. Column 50 lies between the ticks at 48 and about 53, so it must not be black.
  EXPECT_EQ(img.pixel(48, 20), qRgb(0, 0, 0));
  EXPECT_NE(img.pixel(50, 20), qRgb(0, 0, 0));
}

TEST_F(ShellTest, OptionCommandsToggleTheirFlagsAndTheSummary) {
  // The whole summary is compared, which also fixes the starting state: each command below is then
  // known to switch its option on.
  EXPECT_EQ(Status(), "Default Object off,Connection off,Shape off. Tran.Text off. Position unLocked.");
  Command(ed(), 4028);
  EXPECT_EQ(ed().doc.DefaultDef.bUseDefaultObject, 1);
  EXPECT_TRUE(w->MenuAction(4028)->isChecked());
  // With the default object definition on, the toolbox cannot be chosen; switching the option off
  // again further down brings the item back.
  EXPECT_FALSE(w->MenuAction(2010)->isEnabled());
  Command(ed(), 4030);
  Command(ed(), 1520);
  EXPECT_EQ(Status(), "Default Object on,Connection off,Shape off. Tran.Text on. Position Locked.");
  EXPECT_TRUE(ed().doc.Unsaved());  // transparent text changes the drawing
  Command(ed(), 4028);
  EXPECT_TRUE(w->MenuAction(2010)->isEnabled());
  EXPECT_FALSE(w->MenuAction(4028)->isChecked());
  Command(ed(), 5030);
  EXPECT_TRUE(w->MenuAction(5030)->isChecked());
  // This command has no row in kMenu, so it is sent by its id instead of through a menu action.
  Command(ed(), 4015);
  EXPECT_EQ(ed().doc.DefaultDef.bAllowOverlap, 1);
}

TEST_F(ShellTest, HoldingAToolbarButtonShowsItsHelp) {
  const std::string summary = Status();
  QAbstractButton* save = w->Button(1020);
  // Press and release are sent apart, not as one click, because the help text shows only while the
  // button is held down.
  QTest::mousePress(save, Qt::LeftButton);
  EXPECT_EQ(Status(), "Save current diagram");
  QTest::mouseRelease(save, Qt::LeftButton);
  EXPECT_EQ(Status(), summary);
}

TEST_F(ShellTest, TheViewButtonDescribesTheZoomItWillChoose) {
  // The button switches between the two zooms, and its help names the one a click would lead to:
  // 50% while the view is at actual size, and actual size once nViewMode is 1.
  ShowCommandHelp(ed(), 5040);
  EXPECT_EQ(Status(), "Show currnent diagram in 50% of actual size");
  QTest::mouseClick(w->Button(5040), Qt::LeftButton);
  EXPECT_EQ(ed().view.nViewMode, 1);
  ShowCommandHelp(ed(), 5040);
  EXPECT_EQ(Status(), "Show current diagram in actual size");
}

TEST_F(ShellTest, ClosingAMenuPutsBackTheTextShownBefore) {
  const std::string before = Status();
  QMenu* file = w->TopMenu(0);
  // popup() returns at once, whereas exec() would block until the menu closed, so the test can go
  // on while the menu is open.
  file->popup(QPoint(0, 0));
  QApplication::processEvents();
  // hover() sends the action's hovered signal directly, so the result does not depend on where the
  // pointer is.
  w->MenuAction(1010)->hover();
  EXPECT_EQ(Status(), "Open existing diagram...");
  file->close();
  QApplication::processEvents();
  EXPECT_EQ(Status(), before);
}

TEST_F(ShellTest, ObjectInfoAndShapeNameTexts) {
  ObjectRecord o = ZeroRecord<ObjectRecord>();
  o.style = ed().doc.DefaultDef.style;
  // A point size of 0 stands for the default size, which the text below shows as "Size = Default".
  o.style.pointSize = 0;
  SetFieldText(o.linkFile, "next.ov1");
  Handle h = ed().doc.store.AppendNew(o);
  ed().sel.hSelObject = h;
  const std::string before = Status();
  ShowObjectInfo(ed().sel);
  EXPECT_EQ(Status(), "Font = Default, Size = Default ,Center Aligned at center ,Auto Line Break ,Line=1. Link to = next.ov1");
  // The text that was showing is kept in szStatusSaved when the object's information replaces it.
  EXPECT_EQ(Shell(ed()).status.szStatusSaved, before);

  ShapeRecord s = ed().doc.DefaultDef.shape;
  // A shape's kind is the id of the menu command that draws it; 1810 is the Ellipse item of kMenu.
  s.shapeKind = 1810;
  Handle hs = ed().doc.store.AppendNew(s);
  ed().sel.hSelShape = hs;
  ShowShapeName(ed().sel);
  EXPECT_EQ(Status(), "Elipse");
}

TEST_F(ShellTest, TextBoxStoresAtMost149Characters) {
  ObjectRecord o = ZeroRecord<ObjectRecord>();
  SetFieldText(o.text, "old");
  Handle h = ed().doc.store.AppendNew(o);
  ed().sel.hSelObject = h;
  // The selection holds its own copy of the record beside the one in the store. Both are given the
  // old text here, and both must carry the new one at the end.
  ed().sel.PickedObject = o;
  // Two steps bring the box to life: this one takes the text from the selection, and after
  // ApplyChrome the box is enabled and has the focus.
  ShowSelectedText(ed().sel);
  w->ApplyChrome();
  QLineEdit* box = w->TextBoxWidget();
  ASSERT_TRUE(box->isEnabled());
  EXPECT_TRUE(box->hasFocus());
  EXPECT_EQ(box->text().toStdString(), "old");

  // Selecting everything makes the typed text replace "old" instead of being added to it.
  box->selectAll();
  QTest::keyClicks(box, QString(150, QLatin1Char('x')));
  // The box itself takes all 150 characters. The cut to 149 happens when the text is stored in the
  // record.
  EXPECT_EQ(box->text().size(), 150);
  // Taking the focus away from the box is what stores its text. The box is then left empty.
  w->Canvas()->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(FieldText(ed().doc.store.Object(h)->text), std::string(149, 'x'));
  EXPECT_EQ(FieldText(ed().sel.PickedObject.text), std::string(149, 'x'));
  EXPECT_TRUE(ed().doc.Unsaved());
  EXPECT_TRUE(box->text().isEmpty());
}

// The text box speaks the records' Windows-1252: "é" (0xE9) shows as é, a
// typed "€" is stored as 0x80, not as "?".
TEST_F(ShellTest, TextBoxTextIsWindows1252) {
  ObjectRecord o = ZeroRecord<ObjectRecord>();
  SetFieldText(o.text, "caf\xE9");
  Handle h = ed().doc.store.AppendNew(o);
  ed().sel.hSelObject = h;
  ShowSelectedText(ed().sel);
  w->ApplyChrome();
  QLineEdit* box = w->TextBoxWidget();
  // The byte 0xE9 of the record must arrive as one character; reading the record as UTF-8 would
  // not give é, since a lone 0xE9 is not valid there.
  EXPECT_EQ(box->text(), QString::fromUtf8("caf\u00E9"));
  box->selectAll();
  box->insert(QString::fromUtf8("5 \u20AC \u00E9"));  // as typed (keyClicks knows only ASCII)
  w->Canvas()->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(FieldText(ed().doc.store.Object(h)->text), "5 \x80 \xE9");
}

// A file path in the title is shown in the file system's encoding.
TEST_F(ShellTest, TitleShowsAUtf8PathAsItIs) {
  ed().doc.szFileName = "/tmp/Caf\xC3\xA9 plan.ov1";  // UTF-8 bytes
  SetTitle(ed());
  EXPECT_EQ(w->windowTitle(), QString::fromUtf8("Orvanta - /tmp/Caf\u00E9 plan.ov1"));
}

// The title: the path as the file system spells it, and "*" after the
// program's name while there are unsaved changes.
TEST_F(ShellTest, TitleNamesThePathAndMarksUnsavedChanges) {
  // One title to check; changed tells whether an option is switched after the diagram was marked
  // as saved.
  struct Case {
    const char* name;
    std::string file;  // empty: Untitled
    bool changed;
    std::string title;
  };
  // A hex escape runs on as long as hex digits follow, so the space, the "N" and the slash after
  // the escapes end them. A letter from A to F in such a place would be swallowed.
  const std::string cafe = "/tmp/Caf\xC3\xA9 \xC3\xBCN\xC3\xAF/Plan.ov1";  // UTF-8 bytes
  const Case cases[] = {
      {"ascii saved", "/tmp/Plan.ov1", false, "Orvanta - /tmp/Plan.ov1"},
      {"ascii changed", "/tmp/Plan.ov1", true, "Orvanta* - /tmp/Plan.ov1"},
      {"non-ascii saved", cafe, false, "Orvanta - " + cafe},
      {"non-ascii changed", cafe, true, "Orvanta* - " + cafe},
      {"untitled saved", "", false, "Orvanta - /home/user/Charts/Untitled"},
      {"untitled changed", "", true, "Orvanta* - /home/user/Charts/Untitled"},
  };
  // The title of an unnamed diagram starts with the current directory, so a fixed one makes the
  // two untitled cases predictable.
  ed().files.currentDir = "/home/user/Charts";
  for (const Case& c : cases) {
    // The cases share one editor. The history is emptied and, once the name is set, marked as
    // saved, so an option switched in an earlier case does not count as a change in this one.
    ed().doc.history.Clear(ed());
    ed().doc.szFileName = c.file.empty() ? "Untitled" : c.file;
    ed().doc.bNamed = c.file.empty() ? 0 : 1;
    ed().doc.history.MarkSaved();
    SetTitle(ed());
    // The option is switched through its menu action, so the title must follow the command by
    // itself; SetTitle is not called again.
    if (c.changed) w->MenuAction(kCmdTransparentText)->trigger();  // an option of the diagram
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8(c.title)) << c.name;
  }
}

// The mark goes with a save, an undo back to the saved state and a New,
// and comes back with the next change.
TEST_F(ShellTest, TheTitlesMarkGoesWithASaveAnUndoAndANew) {
  // F3 really writes the diagram, so the name must lead to a folder that can be written to.
  const std::string path = TempDir() + "/marked.ov1";
  ed().doc.szFileName = path;
  ed().doc.bNamed = 1;
  SetTitle(ed());
  const QString saved = QString::fromStdString("Orvanta - " + path);
  const QString changed = QString::fromStdString("Orvanta* - " + path);
  // Each call flips the same option, and as a command it becomes one step that Ctrl+Z can take
  // back.
  auto change = [&] { w->MenuAction(kCmdTransparentText)->trigger(); };

  change();
  EXPECT_EQ(w->windowTitle(), changed);
  Key(QKeyCombination(Qt::Key_F3));
  EXPECT_EQ(w->windowTitle(), saved);
  change();
  EXPECT_EQ(w->windowTitle(), changed);
  // Exactly one change was made since F3, so a single undo returns to the saved state and the mark
  // goes.
  Key(Qt::CTRL | Qt::Key_Z);
  EXPECT_EQ(w->windowTitle(), saved);

  // A change made outside a command shows once the events are handled.
  change();
  Key(QKeyCombination(Qt::Key_F3));
  ed().doc.history.ForgetSaved();
  // Begin and End enclose the direct assignment, so the history records it as a change although no
  // command ran.
  ed().doc.history.Begin(ed());
  ed().doc.DefaultDef.bAllowOverlap = 1;
  ed().doc.history.End(ed());
  // Nothing has updated the title yet at this point. The zero timer lets the event loop run
  // briefly and then ends it.
  QEventLoop idle;
  QTimer::singleShot(0, &idle, &QEventLoop::quit);
  idle.exec();
  EXPECT_EQ(w->windowTitle(), changed);

  // New: the save question answered No, then the PAGE dialog's OK. The new
  // diagram still counts as changed for Exit, but has no changes to show.
  t.boxes->Answer(IDNO);
  // The dialog runs inside the key press below, so the click on its OK button must be scripted
  // beforehand, like the answer to the save question.
  t.ed.dialogs->Script("PAGE", [](DialogSession& s) { s.Click(kIdOk); });
  Key(Qt::CTRL | Qt::Key_N);
  EXPECT_TRUE(ed().doc.Unsaved());
  EXPECT_TRUE(w->windowTitle().startsWith("Orvanta - ")) << w->windowTitle().toStdString();
  EXPECT_TRUE(w->windowTitle().endsWith("/Untitled")) << w->windowTitle().toStdString();
  change();
  EXPECT_TRUE(w->windowTitle().startsWith("Orvanta* - ")) << w->windowTitle().toStdString();
}

TEST_F(ShellTest, LeavingTheTextBoxUnchangedChangesNothing) {
  ObjectRecord o = ZeroRecord<ObjectRecord>();
  SetFieldText(o.text, "same");
  o.extentRect = Rect16{100, -100, 500, -400};
  Handle h = ed().doc.store.AppendNew(o);
  ed().sel.hSelObject = h;
  ShowSelectedText(ed().sel);
  w->ApplyChrome();
  // The update rectangle is cleared after the box was filled, so anything found in it later would
  // come from leaving the box. An unchanged text must neither ask for a redraw nor count as a
  // change.
  ed().sel.rcUpdate = Rect16{};
  w->Canvas()->setFocus();
  QApplication::processEvents();
  EXPECT_FALSE(ed().doc.Unsaved());
  EXPECT_EQ(ed().sel.rcUpdate, Rect16{});
}

TEST_F(ShellTest, TabInTheTextBoxClicksTheCanvasAtItsOrigin) {
  std::vector<WindowMessage> messages;
  // The canvas's messages are only recorded here, not acted on, so the object stays selected and
  // the box is still usable for the second key.
  Shell(ed()).clientProc = [&](const WindowMessage& m) { messages.push_back(m); };
  ObjectRecord o = ZeroRecord<ObjectRecord>();
  Handle h = ed().doc.store.AppendNew(o);
  ed().sel.hSelObject = h;
  ShowSelectedText(ed().sel);
  w->ApplyChrome();
  QTest::keyClick(w->TextBoxWidget(), Qt::Key_Tab);
  QTest::keyClick(w->TextBoxWidget(), Qt::Key_Return);
  // Tab and Return give one message each, and both are a left button press at (0, 0).
  ASSERT_EQ(messages.size(), 2u);
  for (const WindowMessage& m : messages) {
    EXPECT_EQ(m.message, WM_LBUTTONDOWN);
    EXPECT_EQ(m.x, 0);
    EXPECT_EQ(m.y, 0);
  }
  // The keys do not reach the box: its text is unchanged.
  EXPECT_TRUE(w->TextBoxWidget()->text().isEmpty());
}

TEST_F(ShellTest, ACommandLeavesTheFocusInTheTextBox) {
  ObjectRecord o = ZeroRecord<ObjectRecord>();
  Handle h = ed().doc.store.AppendNew(o);
  ed().sel.hSelObject = h;
  ShowSelectedText(ed().sel);
  w->ApplyChrome();
  Command(ed(), 1518);
  EXPECT_TRUE(w->TextBoxWidget()->hasFocus());
}

TEST_F(ShellTest, ExitWithCancelKeepsTheEditorRunning) {
  // This makes the diagram count as unsaved without editing it, so that closing has to ask.
  ed().doc.history.ForgetSaved();
  t.boxes->Answer(IDCANCEL);
  w->close();
  EXPECT_TRUE(w->isVisible());
  EXPECT_FALSE(Shell(ed()).exitRequested);
  ASSERT_EQ(t.boxes->shown.size(), 1u);
  EXPECT_EQ(t.boxes->shown[0].caption, "Prompt - 1000");
  EXPECT_EQ(t.boxes->shown[0].text, "File has not been saved. Save file before proceed ?");
  // The low four bits of a message box style hold the choice of buttons; the mask leaves out the
  // icon and default button bits.
  EXPECT_EQ(t.boxes->shown[0].style & 0x0F, unsigned(MB_YESNOCANCEL));
  EXPECT_TRUE(ed().doc.Unsaved());
}

TEST_F(ShellTest, ExitWithNoEndsTheEditor) {
  ed().doc.history.ForgetSaved();
  t.boxes->Answer(IDNO);
  Command(ed(), 1080);
  EXPECT_TRUE(Shell(ed()).exitRequested);
  EXPECT_FALSE(w->isVisible());
  // The page's bitmap is released when the editor ends, so ed().page must not be used after Exit.
  EXPECT_EQ(ed().page, nullptr);
}

TEST_F(ShellTest, ExitOfASavedDiagramAsksNothing) {
  // Nothing was changed since the start, so the window closes without the save question.
  w->close();
  EXPECT_TRUE(t.boxes->shown.empty());
  EXPECT_TRUE(Shell(ed()).exitRequested);
}

TEST_F(ShellTest, DosAndAboutStartTheirPrograms) {
  Command(ed(), 1070);
  ASSERT_FALSE(programs.empty());
  Command(ed(), 9040);
  EXPECT_EQ(t.ed.dialogs->ran.back(), "ABOUT");
}

TEST_F(ShellTest, AWindowLargerThanThePageHasNoScrollBarsAndIgnoresArrowKeys) {
  // The page is 768 by 960 pixels at 100%, so this window shows all of it and leaves nothing to
  // scroll.
  w->resize(1200, 1200);
  QApplication::processEvents();
  EXPECT_FALSE(w->Canvas()->HorizontalBar()->isVisible());
  EXPECT_FALSE(w->Canvas()->VerticalBar()->isVisible());
  w->Canvas()->setFocus();
  for (auto k : {Qt::Key_Down, Qt::Key_Right, Qt::Key_PageDown, Qt::Key_End}) QTest::keyClick(w->Canvas(), k);
  EXPECT_EQ(ed().view.nScrollX, 0);
  EXPECT_EQ(ed().view.nScrollY, 0);
}

TEST_F(ShellTest, KeysScrollTheCanvas) {
  w->Canvas()->setFocus();
  QTest::keyClick(w->Canvas(), Qt::Key_Down);
  EXPECT_EQ(ed().view.nScrollY, 9);
  QTest::keyClick(w->Canvas(), Qt::Key_PageDown);
  // The steps add up: 9 pixels for Down and 96, one inch, for Page Down make 105. The scroll bar
  // must show the same value as the view.
  EXPECT_EQ(ed().view.nScrollY, 9 + 96);
  EXPECT_EQ(w->Canvas()->VerticalBar()->value(), 9 + 96);
  QTest::keyClick(w->Canvas(), Qt::Key_Home);
  EXPECT_EQ(ed().view.nScrollY, 0);
}

class LogoTest : public ShellTest {
 protected:
  void SetUp() override {
    // The flag must be set before the base class's SetUp runs, as it is meant for the set-up done
    // there.
    showLogo = true;
    ShellTest::SetUp();
  }
};

TEST_F(LogoTest, TheLogoDisablesTheWindowUntilItGoes) {
  w->show();
  QApplication::processEvents();
  EXPECT_TRUE(w->LogoShown());
  EXPECT_FALSE(w->isEnabled());
  // A resize normally lays out the child widgets. While the logo shows there are none, so the
  // window has to cope with a null canvas and no status bar.
  w->resize(700, 500);
  QApplication::processEvents();
  EXPECT_EQ(w->Canvas(), nullptr);
  EXPECT_FALSE(Shell(ed()).statusBarCreated);

  // The canvas, toolbar buttons and status bar come into being here; before this call the
  // accessors for them cannot be relied on.
  w->FinishLogo();
  EXPECT_FALSE(w->LogoShown());
  EXPECT_TRUE(w->isEnabled());
  ASSERT_NE(w->Canvas(), nullptr);
  EXPECT_NE(w->StatusBar(), nullptr);
  EXPECT_NE(w->Button(1000), nullptr);
  EXPECT_EQ(w->StatusBar()->geometry(), QRect(0, w->ClientArea()->height() - 22, w->ClientArea()->width(), 22));
}

// A click or a key ends the logo at once, on the logo or on the window
// behind it; the key or click does nothing else.
TEST_F(LogoTest, AClickOrAKeyEndsTheLogoAtOnce) {
  // The lambdas reach the window through the fixture's w when they are called, so each acts on the
  // window made in its own round. The last sends Ctrl+N, which would run New if the key were
  // passed on.
  const std::function<void()> gestures[] = {
      [&] { QTest::mouseClick(w->Logo(), Qt::LeftButton); },
      [&] { QTest::mouseClick(w.get(), Qt::LeftButton, {}, QPoint(300, 300)); },
      [&] { QTest::keyClick(w->Logo(), Qt::Key_Space); },
      [&] { QTest::keyClick(w.get(), Qt::Key_N, Qt::ControlModifier); },
  };
  for (const auto& gesture : gestures) {
    // The old window goes before the new one is made. Assigning alone would build the second while
    // the first still lived, with both on the same editor.
    w.reset();
    MainWindowOptions o;
    o.programDir = ORVAN_PROGRAM_DIR "/";
    // A minute is far longer than the test takes, so only the gesture can end the logo, not its
    // timer.
    o.logoMilliseconds = 60000;
    o.quitOnDestroy = false;
    w = std::make_unique<MainWindow>(t.ed, o);
    w->show();
    QApplication::processEvents();
    ASSERT_TRUE(w->LogoShown());
    commands.clear();
    gesture();
    QApplication::processEvents();
    EXPECT_FALSE(w->LogoShown());
    EXPECT_TRUE(w->isEnabled());
    EXPECT_NE(w->Canvas(), nullptr);
    EXPECT_TRUE(commands.empty());
  }
}

// While the logo shows, the diagram to open after it is drawn ahead where
// no one sees it: no message box shows then; the one its missing picture
// gives shows once, when the diagram opens after the logo; and the page is
// drawn as an editor that never drew ahead draws it.
TEST_F(LogoTest, TheDiagramToOpenIsDrawnAheadWithoutAMessageUntilItOpens) {
  const std::string file = TempDir() + "/ahead.ov1";
  {
    // A separate editor writes the file, so the editor under test starts with no pictures read and
    // no messages shown.
    TestEditor s;
    s.ed.res.szProgramDir = ORVAN_PROGRAM_DIR "/";
    const Handle a = AddObject(s.ed, {PixelRect(40, 40, 80, 44), "process.bmp", "First box"});
    const Handle b = AddObject(s.ed, {PixelRect(300, 60, 80, 44), "nosuch.bmp", "Missing"});
    ObjectRecord* italic = s.ed.doc.store.Object(a);
    // Bold italic text gives the comparison of the two pictures at the end more to tell apart than
    // plain text would.
    italic->style.font.lfItalic = 1;
    italic->style.font.lfWeight = 700;
    Connect(s.ed, a, b, [](ConnectionRecord& c) { SetFieldText(c.caption, "caption"); });
    s.ed.doc.szFileName = file;
    ASSERT_EQ(SaveDiagram(s.ed), 1);
  }
  // The reference: an editor that opens and draws the same file in the ordinary way. Its single
  // message also proves that the missing picture is reported at all, without which the silence
  // during the logo would mean nothing.
  TestEditor plain;
  plain.ed.res.szProgramDir = ORVAN_PROGRAM_DIR "/";
  ASSERT_TRUE(OpenDocument(plain.ed, file, PasswordGate()).opened);
  ASSERT_TRUE(CreatePageBitmap(plain.ed));
  RedrawDiagram(plain.ed, plain.ed.page->dc(), 1);
  ASSERT_EQ(plain.boxes->Captions(), std::vector<std::string>{"Error - 5020"});

  w->OpenAfterStart(file);
  w->show();
  // Each wait runs the event loop, in which the drawing ahead proceeds. The count of 3000 bounds
  // the wait, so a drawing that never ends fails the test instead of hanging it.
  for (int i = 0; i < 3000 && w->Rehearsing(); ++i) QTest::qWait(1);
  EXPECT_FALSE(w->Rehearsing()) << "the drawing ahead did not end";
  EXPECT_TRUE(w->LogoShown());
  EXPECT_TRUE(t.boxes->shown.empty()) << "a box showed while the logo did";
  // The pictures it read are the editor's.
  EXPECT_GT(PictureCacheSize(ed()), 0);
  w->FinishLogo();
  EXPECT_EQ(t.boxes->Captions(), std::vector<std::string>{"Error - 5020"});
  ASSERT_TRUE(ed().page);
  // Compares the pages pixel by pixel, so any trace the drawing ahead leaves in the final picture
  // shows up.
  EXPECT_EQ(ed().page->image(), plain.ed.page->image());
}

// A diagram with a password is not opened ahead: the password is asked
// once, when it opens after the logo.
TEST_F(LogoTest, ADiagramWithAPasswordIsNotDrawnAhead) {
  const std::string file = TempDir() + "/locked.ov1";
  {
    TestEditor s;
    AddObject(s.ed, {PixelRect(40, 40, 80, 44), "process.bmp", "Locked"});
    // The password is set before saving, so the file itself carries it.
    EncodePassword(s.ed.doc.PageDef, "SECRET");
    s.ed.doc.szFileName = file;
    ASSERT_EQ(SaveDiagram(s.ed), 1);
  }
  w->OpenAfterStart(file);
  w->show();
  for (int i = 0; i < 3000 && w->Rehearsing(); ++i) QTest::qWait(1);
  EXPECT_FALSE(w->Rehearsing());
  EXPECT_TRUE(t.boxes->shown.empty());
  // The box uses process.bmp, so drawing it would have put a picture in the cache, as happens in
  // the test above for a file without a password.
  EXPECT_EQ(PictureCacheSize(ed()), 0) << "the locked diagram was drawn";
}

// The logo's picture comes from the program directory, which is known by
// the time the logo is made (it once showed a gray box with a word).
TEST_F(LogoTest, TheLogoShowsTheLogoBitmap) {
  // The cast gives null if the logo is not a QLabel, and the assertion then stops the test before
  // the pointer is used.
  auto* label = qobject_cast<QLabel*>(w->Logo());
  ASSERT_NE(label, nullptr);
  EXPECT_TRUE(label->text().isEmpty());
  const QImage logo = label->pixmap().toImage();
  const QImage file(QString::fromStdString(ORVAN_PROGRAM_DIR "/res/logo.bmp"));
  ASSERT_FALSE(file.isNull());
  EXPECT_EQ(logo.size(), file.size());
  // Images of different formats can compare as unequal even when they look the same, and a pixmap
  // need not keep the file's format, so both are converted first.
  EXPECT_EQ(logo.convertToFormat(QImage::Format_RGB32), file.convertToFormat(QImage::Format_RGB32));
}

// The window manager places the window after it is shown: the logo
// stays centred on the window where it is.
TEST_F(LogoTest, TheLogoIsCentredOnTheWindowWhereverItIsPlaced) {
  w->show();
  QApplication::processEvents();
  ASSERT_TRUE(w->LogoShown());
  ASSERT_TRUE(w->Logo()->isVisible());
  // Two places are tried, so a logo centred only once, when it was shown, would fail.
  for (const QPoint& at : {QPoint(140, 90), QPoint(20, 300)}) {
    w->move(at);
    QApplication::processEvents();
    // The centre of a rectangle is rounded to whole pixels, which can shift each axis by one; the
    // distance may therefore be up to 2. The frame, title bar included, is what the logo is
    // centred on.
    EXPECT_LE((w->Logo()->geometry().center() - w->frameGeometry().center()).manhattanLength(), 2)
        << at.x() << "," << at.y();
  }
  w->resize(600, 500);
  QApplication::processEvents();
  EXPECT_LE((w->Logo()->geometry().center() - w->frameGeometry().center()).manhattanLength(), 2);
}

// Every toolbar button tells its command and keys when the pointer rests
// on it, and is named for screen readers; so are the canvas and text box.
TEST_F(ShellTest, ToolbarButtonsHaveToolTipsAndNames) {
  // Tips are made from the menu's text and keys, without the "&" and dots: "C&opy\tCtrl+Ins" with
  // the added ", Ctrl+C" reads "Copy (Ctrl+Ins, Ctrl+C)". A command without keys has no
  // parentheses.
  const std::pair<int, const char*> tips[] = {
      {1000, "New (Ctrl+N)"}, {1010, "Open (Ctrl+Shift+O)"}, {1020, "Save (F3, Ctrl+S)"}, {1040, "Print (Ctrl+P)"},
      {1517, "Copy (Ctrl+Ins, Ctrl+C)"}, {1510, "Cut (Shift+Del, Ctrl+X)"}, {1515, "Paste (Shift+Ins, Ctrl+V)"},
      {2020, "Ruler (Ctrl+R)"}, {5040, "100% or 50%"}, {4028, "Use Default Object Definition"},
      {4020, "Use Default Connection Definition"}, {4025, "Use Default Shape Definition"},
  };
  for (const auto& [id, tip] : tips) {
    QAbstractButton* b = w->Button(id);
    ASSERT_NE(b, nullptr) << id;
    EXPECT_EQ(b->toolTip().toStdString(), tip) << id;
    EXPECT_FALSE(b->accessibleName().isEmpty()) << id;
  }
  EXPECT_EQ(w->Button(1020)->accessibleName(), "Save");
  EXPECT_EQ(w->Canvas()->accessibleName(), "Diagram");
  EXPECT_EQ(w->TextBoxWidget()->accessibleName(), "Object text");
}

}  // namespace
}  // namespace orv::test
