// The Edit commands in the real main window: their keys and menu items, the
// text box written back before a cut, and the picture on the clipboard.
#include <QClipboard>
#include <QGuiApplication>
#include <memory>

#include "canvas/canvasdc.h"
#include "canvas/selecteditems.h"
#include "editor/commandids.h"
#include "editor/editblock.h"
#include "editor/menustate.h"
#include "editor/status.h"
#include "platform/dialog.h"
#include "platform/pagesurface.h"
#include "render/redraw.h"
#include "shellfixture.h"

namespace orv::test {
namespace {

class EditCommands : public ShellTest {
 protected:
  Handle AddObject(Rect16 rect) { return test::AddObject(ed(), {rect, "process.bmp", "Step"}); }
  // A completed rubber band over a page rectangle.
  void SelectTwips(Rect16 twips) {
    ed().sel.rcSelection = DeviceRectOf(ed(), twips);
    ed().sel.bGroupSelected = 1;
    ed().sel.bBandShown = 1;
    w->ApplyChrome();  // as after the band's release
  }
  int Objects() { return ed().doc.store.Count(ChainKind::Objects); }
};

TEST_F(EditCommands, TheKeysCopyPasteCutAndClearTheSelection) {
  AddObject({1440, -1440, 2160, -2160});
  AddObject({2880, -1440, 3600, -2160});
  RedrawWholePage(ed());
  SelectTwips({1200, -1200, 4000, -2400});
  EXPECT_TRUE(w->MenuAction(kCmdCopy)->isEnabled());
  const Rect16 area = ed().sel.rcSelection;

  Key(Qt::CTRL | Qt::Key_Insert);
  EXPECT_EQ(ed().editBlock.objects.size(), 2u);
  EXPECT_FALSE(w->MenuAction(kCmdCopy)->isEnabled());
  const QImage page = ed().page->image();
  EXPECT_EQ(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
            page.copy(area.left, area.top, area.right - area.left, area.bottom - area.top));

  SelectTwips({4320, -2880, 7200, -4320});
  Key(Qt::SHIFT | Qt::Key_Insert);
  EXPECT_EQ(Objects(), 4);
  SelectTwips({4320, -2880, 7200, -4320});
  Key(Qt::SHIFT | Qt::Key_Delete);
  EXPECT_EQ(Objects(), 2);
  EXPECT_EQ(ed().editBlock.objects.size(), 2u);
  SelectTwips({1200, -1200, 4000, -2400});
  Key(QKeyCombination(Qt::Key_Delete));
  EXPECT_EQ(Objects(), 0);
  EXPECT_TRUE(ed().editBlock.objects.empty());
  EXPECT_TRUE(ed().doc.Unsaved());
}

TEST_F(EditCommands, KeysWithoutASelectionChangeNothing) {
  AddObject({1440, -1440, 2160, -2160});
  ed().doc.history.MarkSaved();
  ed().sel.rcSelection = DeviceRectOf(ed(), {1200, -1200, 4000, -2400});
  Key(QKeyCombination(Qt::Key_Delete));
  Key(Qt::SHIFT | Qt::Key_Delete);
  EXPECT_EQ(Objects(), 1);
  EXPECT_FALSE(ed().doc.Unsaved());
}

TEST_F(EditCommands, CutTakesTheTextTypedIntoTheBoxWithTheObject) {
  const Handle h = AddObject({1440, -1440, 2160, -2160});
  RedrawWholePage(ed());
  // The object picked: its text in the box, which has the focus.
  ed().sel.hSelObject = h;
  ed().sel.PickedObject = *ed().doc.store.Object(h);
  SelectTwips(ed().doc.store.Object(h)->pictureRect);
  ShowSelectedText(ed().sel);
  w->ApplyChrome();
  ASSERT_TRUE(w->TextBoxHasFocus());
  w->TextBoxWidget()->selectAll();
  w->TextBoxWidget()->insert("Typed before the cut");
  Command(ed(), kCmdCut);
  ASSERT_EQ(ed().editBlock.objects.size(), 1u);
  EXPECT_EQ(FieldText(ed().editBlock.objects[0].text), "Typed before the cut");
  EXPECT_EQ(Objects(), 0);
}

TEST_F(EditCommands, TheEditMenuItemsReachTheirCommands) {
  const Handle a = AddObject({1440, -1440, 2160, -2160});
  const Handle b = AddObject({2880, -1800, 3600, -2520});
  RedrawWholePage(ed());
  SelectTwips({1200, -1200, 4000, -2800});
  w->MenuAction(kCmdAlignHorizontal)->trigger();
  EXPECT_EQ(ed().doc.store.Object(a)->pictureRect.top, ed().doc.store.Object(b)->pictureRect.top);
  EXPECT_FALSE(w->MenuAction(kCmdAlignHorizontal)->isEnabled());

  SelectTwips({1200, -1200, 4000, -2800});
  ed().dialogs->Script("SIZING", [](DialogSession& s) { s.Click(2); });
  w->MenuAction(kCmdSize)->trigger();
  SelectTwips({1200, -1200, 4000, -2800});
  ed().dialogs->Script("STRUCT", [](DialogSession& s) { s.Click(2); });
  w->MenuAction(kCmdTemplate)->trigger();
  EXPECT_EQ(ed().dialogs->ran, (std::vector<std::string>{"SIZING", "STRUCT"}));
  EXPECT_FALSE(w->MenuAction(kCmdTemplate)->isEnabled());

  const Rect16 before = ed().doc.store.Object(a)->pictureRect;
  w->MenuAction(kCmdCenter)->trigger();
  EXPECT_NE(ed().doc.store.Object(a)->pictureRect, before);
}

// Two editor windows share the clipboard: a block copied in one pastes in
// the other when the other's own block is empty or older than the
// clipboard; a block filled since (a cut) is pasted as before.
TEST_F(EditCommands, ABlockCopiedInOneWindowPastesInAnother) {
  QGuiApplication::clipboard()->clear();
  TestEditor other;
  MainWindowOptions o;
  o.programDir = ORVAN_PROGRAM_DIR "/";
  o.quitOnDestroy = false;
  auto second = std::make_unique<MainWindow>(other.ed, o);
  second->show();
  second->FinishLogo();
  auto select = [](Editor& e, Rect16 twips) {
    e.sel.rcSelection = DeviceRectOf(e, twips);
    e.sel.bGroupSelected = 1;
    e.sel.bBandShown = 1;
  };

  // Copied here, pasted there: the second window's block is empty.
  AddObject({1440, -1440, 2160, -2160});
  RedrawWholePage(ed());
  SelectTwips({1200, -1200, 2400, -2400});
  Command(ed(), kCmdCopy);
  select(other.ed, {4320, -2880, 7200, -4320});
  Command(other.ed, kCmdPaste);
  ASSERT_EQ(other.ed.doc.store.Count(ChainKind::Objects), 1);
  const ObjectRecord& pasted = *other.ed.doc.store.Object(other.ed.doc.store.Handles(ChainKind::Objects)[0]);
  EXPECT_EQ(FieldText(pasted.text), "Step");
  EXPECT_EQ(pasted.pictureRect.left, 4320);

  // The second window copies two of its own; the first window's block is
  // older than that, so its Paste takes the two.
  select(other.ed, {4320, -2880, 7200, -4320});
  Command(other.ed, kCmdCopy);
  const Handle extra = other.ed.doc.store.AppendNew(pasted);
  other.ed.doc.store.Object(extra)->pictureRect.left += 1440;
  other.ed.doc.store.Object(extra)->pictureRect.right += 1440;
  other.ed.doc.store.Object(extra)->extentRect = other.ed.doc.store.Object(extra)->pictureRect;
  select(other.ed, {4320, -2880, 7200, -4320});
  Command(other.ed, kCmdCopy);
  ASSERT_EQ(other.ed.editBlock.objects.size(), 2u);
  SelectTwips({4320, -2880, 7200, -4320});
  Command(ed(), kCmdPaste);
  EXPECT_EQ(Objects(), 3);

  // A cut here fills this window's block anew: Paste takes it, not the
  // clipboard's.
  SelectTwips({1200, -1200, 2400, -2400});
  Command(ed(), kCmdCut);
  ASSERT_EQ(ed().editBlock.objects.size(), 1u);
  SelectTwips({1200, -4800, 2400, -6000});
  Command(ed(), kCmdPaste);
  EXPECT_EQ(Objects(), 3);
}

}  // namespace
}  // namespace orv::test
