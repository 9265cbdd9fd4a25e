// Undo and Redo of every kind of change: after Undo the diagram saves to
// the bytes it had before the action, after Redo to the bytes after it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "canvas/canvasfixture.h"
#include "canvas/textbox.h"
#include "canvas/undo.h"
#include "dialogs/objectdlg.h"
#include "dialogs/pagedlg.h"
#include "editor/commandids.h"
#include "editor/diagramio.h"
#include "editor/menustate.h"
#include "editor/status.h"
#include "shell/commands.h"
#include "support/files.h"

namespace orv::test {
namespace {

class UndoTest : public CanvasTest {
 protected:
  UndoTest() {
    a = AddObject(100, 100);
    b = AddObject(300, 300);
    ConnectionRecord c = ed.doc.DefaultDef.connection;
    c.fromObject = a;
    c.toObject = b;
    ed.doc.store.AppendNew(c);
    AddShape(420, 80, 560, 200);
    Redraw();
    ed.doc.history.MarkSaved();
  }
  std::string Bytes() { return DiagramFileBytes(ed); }
  // Selects the area from (x0, y0) to (x1, y1) with a rubber band.
  void Band(int x0, int y0, int x1, int y1) { Drag(x0, y0, x1, y1); }
  Handle a = 0, b = 0;
};

TEST_F(UndoTest, EveryKindOfChangeUndoesToItsBytesAndRedoesAgain) {
  struct Action {
    const char* name;
    std::function<void()> run;
  };
  const std::vector<Action> actions = {
      {"place", [&] {
         ed.sel.nCurrentTool = -1;
         SetFieldText(ed.sel.szCurrentBitmap, "box.bmp");
         ed.sel.nCurrentWidth = ed.sel.nCurrentHeight = 32;
         Click(200, 420);
       }},
      {"move", [&] { Drag(116, 116, 220, 250, 8); }},
      {"resize", [&] {
         Click(116, 116);
         MoveTo(132, 132, 0);
         Drag(132, 132, 150, 160);
       }},
      {"area move", [&] {
         Band(80, 80, 340, 340);
         Drag(200, 200, 180, 230);
       }},
      {"connect", [&] {
         // An object joined to itself, defined in the connection dialog.
         ed.dialogs->Script("CONNECT", [](DialogSession& s) { s.Click(kIdOk); });
         Send(WM_RBUTTONDOWN, 316, 316, MK_RBUTTON);
         Send(WM_RBUTTONUP, 316, 316);
       }},
      {"shape from the menu", [&] {
         ed.dialogs->Script("SHAPE", [](DialogSession& s) { s.Click(kIdOk); });
         Band(60, 380, 200, 460);
         Command(ed, kCmdShapeDiamond);
       }},
      {"object dialog", [&] {
         ed.dialogs->Script("OBJECT", [](DialogSession& s) {
           s.Type(object_dialog::kIdName, "Renamed");
           s.Click(kIdOk);
         });
         DoubleClick(116, 116);
       }},
      {"shape dialog", [&] {
         ed.dialogs->Script("SHAPE", [](DialogSession& s) {
           s.Click(kCornersRound);
           s.Click(kIdOk);
         });
         DoubleClick(550, 190);
       }},
      {"page setup", [&] {
         ed.dialogs->Script("PAGE", [](DialogSession& s) {
           s.Type(page_dialog::kIdText, "A title");
           s.Click(kIdOk);
         });
         Command(ed, kCmdPageSetup);
       }},
      {"option", [&] { Command(ed, kCmdTransparentText); }},
      {"clear", [&] {
         Band(80, 80, 150, 150);
         Command(ed, kCmdClear);
       }},
      {"cut and paste", [&] {
         Band(80, 80, 150, 150);
         Command(ed, kCmdCut);
       }},
      {"paste", [&] {
         Band(80, 80, 150, 150);
         Command(ed, kCmdCopy);
         Band(30, 400, 300, 480);
         Command(ed, kCmdPaste);
       }},
      {"align", [&] {
         Band(80, 80, 340, 340);
         Command(ed, kCmdAlignVertical);
       }},
      {"text box", [&] {
         Click(116, 116);
         CommitText(ed, "typed");
       }},
  };
  for (const Action& action : actions) {
    SCOPED_TRACE(action.name);
    const std::string before = Bytes();
    const QImage pageBefore = PageImage();
    action.run();
    // Actions that open with a selection (a band) count from where the
    // selection was made: bands change nothing.
    const std::string after = Bytes();
    ASSERT_NE(after, before);
    EXPECT_TRUE(ed.doc.Unsaved());
    ASSERT_FALSE(IsMenuItemGrayed(ed, kCmdUndo));
    Command(ed, kCmdUndo);
    EXPECT_EQ(Bytes(), before);
    EXPECT_TRUE(PageImage() == pageBefore);
    EXPECT_FALSE(IsMenuItemGrayed(ed, kCmdRedo));
    Command(ed, kCmdRedo);
    EXPECT_EQ(Bytes(), after);
    Command(ed, kCmdUndo);
    EXPECT_EQ(ed.sel.hSelObject, 0);  // the selection is dropped
    EXPECT_EQ(ed.sel.bGroupSelected, 0);
  }
}

TEST_F(UndoTest, ADragOfManyMovesIsOneStep) {
  const std::string before = Bytes();
  Drag(116, 116, 250, 260, 30);
  Drag(316, 316, 400, 420, 30);
  UndoChange(ed);
  UndoChange(ed);
  EXPECT_EQ(Bytes(), before);
  EXPECT_FALSE(UndoChange(ed));
  EXPECT_TRUE(IsMenuItemGrayed(ed, kCmdUndo));
}

TEST_F(UndoTest, UndoingBackToTheSavedStateLeavesTheDiagramUnmodified) {
  ed.doc.szFileName = TempDir() + "/saved.ov1";
  ASSERT_EQ(SaveDiagram(ed), 1);
  Drag(116, 116, 250, 260);
  Drag(316, 316, 400, 420);
  EXPECT_TRUE(ed.doc.Unsaved());
  UndoChange(ed);
  EXPECT_TRUE(ed.doc.Unsaved());
  UndoChange(ed);
  EXPECT_FALSE(ed.doc.Unsaved());
  EXPECT_EQ(Bytes(), ReadBytes(ed.doc.szFileName));
  RedoChange(ed);
  EXPECT_TRUE(ed.doc.Unsaved());
  // A new change after an undo drops what could be redone; the saved state
  // is then out of reach.
  UndoChange(ed);
  Drag(316, 316, 100, 420);
  EXPECT_TRUE(IsMenuItemGrayed(ed, kCmdRedo));
  UndoChange(ed);
  EXPECT_FALSE(ed.doc.Unsaved());
}

// The unsaved state follows the history alone: an option the diagram's file
// keeps is a change like any other, and undoing it, or undoing back to the
// saved state, leaves nothing to save; a change with no step of its own
// (a new diagram) stays unsaved through undo and redo.
TEST_F(UndoTest, TheUnsavedStateFollowsTheHistory) {
  struct Case {
    int command;
    i16 DefaultDefinition::*flag;
  } cases[] = {{kCmdUseDefaultObject, &DefaultDefinition::bUseDefaultObject},
               {kCmdLockPosition, &DefaultDefinition::bLockPosition},
               {kCmdShowConnection, &DefaultDefinition::bShowConnection}};
  for (const Case& c : cases) {
    ed.doc.history.MarkSaved();
    const i16 before = ed.doc.DefaultDef.*c.flag;
    Command(ed, c.command);
    EXPECT_NE(ed.doc.DefaultDef.*c.flag, before) << c.command;
    EXPECT_TRUE(ed.doc.Unsaved()) << c.command;
    EXPECT_TRUE(UndoChange(ed)) << c.command;
    EXPECT_EQ(ed.doc.DefaultDef.*c.flag, before) << c.command;
    EXPECT_FALSE(ed.doc.Unsaved()) << c.command;
    EXPECT_TRUE(RedoChange(ed)) << c.command;
    EXPECT_TRUE(ed.doc.Unsaved()) << c.command;
  }
  // The ruler guide is the view's, not the file's: no change.
  ed.doc.history.MarkSaved();
  Command(ed, kCmdRulerGuide);
  EXPECT_FALSE(ed.doc.Unsaved());
  // Without a saved state, undo and redo find none.
  ed.doc.history.ForgetSaved();
  Drag(116, 116, 250, 260);
  EXPECT_TRUE(UndoChange(ed));
  EXPECT_TRUE(ed.doc.Unsaved());
}

TEST_F(UndoTest, OpeningAnotherDiagramClearsTheHistory) {
  ed.doc.szFileName = TempDir() + "/other.ov1";
  ASSERT_EQ(SaveDiagram(ed), 1);
  Drag(116, 116, 250, 260);
  ASSERT_TRUE(ed.doc.history.CanUndo());
  ASSERT_EQ(OpenDiagram(ed, {}), 1);
  EXPECT_FALSE(ed.doc.history.CanUndo());
  EXPECT_TRUE(IsMenuItemGrayed(ed, kCmdUndo));
  EXPECT_FALSE(ed.doc.Unsaved());
}

// The history stays within 32 MB however large the steps, dropping the
// oldest first, and keeps at least 100 steps of ordinary size.
TEST_F(CanvasTest, TheHistoryIsBoundedInMemory) {
  for (int i = 0; i < 5000; ++i) AddObject(5 + (i % 70) * 10, 5 + (i / 70) * 10, 8, 8);
  ed.doc.DefaultDef.bAllowOverlap = 1;
  Redraw();
  // Each area move of everything touches all 5,000 objects.
  for (int round = 0; round < 16; ++round) {
    Drag(2, 2, 720, 740);
    ASSERT_EQ(ed.sel.bGroupSelected, 1);
    const int d = round % 2 ? -10 : 10;
    Drag(300, 300, 300 + d, 300);
    EXPECT_LE(ed.doc.history.Bytes(), History::kMaxBytes);
  }
  EXPECT_LT(ed.doc.history.Steps(), 16u);  // the oldest went
  EXPECT_GE(ed.doc.history.Steps(), 1u);
  // Ordinary steps: a hundred single moves all stay.
  for (int round = 0; round < 120; ++round) {
    const int x = round % 2 ? 209 : 9;
    Drag(x, 9, x == 9 ? 209 : 9, 9);
  }
  EXPECT_GE(ed.doc.history.Steps(), 100u);
  EXPECT_LE(ed.doc.history.Bytes(), History::kMaxBytes);
}

}  // namespace
}  // namespace orv::test
