// The arrow keys in the real main window: what is picked moves by screen
// pixels, as a drag moves it, one undo step per press or burst.
#include <QKeyEvent>
#include <functional>

#include "canvas/canvasdc.h"
#include "canvas/inputstate.h"
#include "editor/commandids.h"
#include "editor/diagramio.h"
#include "editor/pagebitmap.h"
#include "platform/pagesurface.h"
#include "render/redraw.h"
#include "shellfixture.h"

namespace orv::test {
namespace {

// Canvas points (pixels at 100 %) of the objects' centres and of a spot on
// the shape away from them.
const QPoint kA{140, 100};
const QPoint kB{140, 300};
const QPoint kShape{450, 400};

class NudgeTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    a = test::AddObject(ed(), {PixelRect(kA.x() - 40, kA.y() - 22, 80, 44), "process.bmp", "A"});
    b = test::AddObject(ed(), {PixelRect(kB.x() - 40, kB.y() - 22, 80, 44), "process.bmp", "B"});
    connection = Connect(ed(), a, b);
    shape = test::AddShape(ed(), PixelRect(400, 360, 120, 80), kShapeRectangle);
    RedrawWholePage(ed());
    ed().doc.history.MarkSaved();
  }
  void Click(QPoint p) {
    QTest::mouseClick(w->Canvas(), Qt::LeftButton, {}, p);
    QApplication::processEvents();
  }
  // A rubber band from `from` to `to`: an area selection.
  void Band(QPoint from, QPoint to) {
    QTest::mousePress(w->Canvas(), Qt::LeftButton, {}, from);
    QTest::mouseMove(w->Canvas(), (from + to) / 2);
    QTest::mouseMove(w->Canvas(), to);
    QTest::mouseRelease(w->Canvas(), Qt::LeftButton, {}, to);
    QApplication::processEvents();
  }
  // A key pressed and released where the focus is; `repeats` more presses
  // of a key held down come between.
  void Press(Qt::Key key, Qt::KeyboardModifiers mods, int repeats = 0) {
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    QKeyEvent down(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(target, &down);
    for (int i = 0; i < repeats; ++i) {
      QKeyEvent up(QEvent::KeyRelease, key, mods, QString(), true);
      QKeyEvent again(QEvent::KeyPress, key, mods, QString(), true);
      QApplication::sendEvent(target, &up);
      QApplication::sendEvent(target, &again);
    }
    QKeyEvent up(QEvent::KeyRelease, key, mods);
    QApplication::sendEvent(target, &up);
    QApplication::processEvents();
  }
  Rect16 Picture(Handle h) { return std::as_const(ed().doc.store).Object(h)->pictureRect; }
  Rect16 Frame() { return std::as_const(ed().doc.store).Shape(shape)->rect; }

  Handle a = 0, b = 0, connection = 0, shape = 0;
};

enum class Pick { Object, Shape, Area, Nothing };

struct NudgeCase {
  const char* name;
  Pick pick;
  Qt::Key key;
  Qt::KeyboardModifiers mods;
  int dx, dy;  // twips the picked item moves
  bool half = false, locked = false;
};

class NudgeKeys : public NudgeTest, public ::testing::WithParamInterface<NudgeCase> {};

TEST_P(NudgeKeys, MoveWhatIsPicked) {
  const NudgeCase& c = GetParam();
  if (c.half) Key(Qt::CTRL | Qt::Key_F);
  const QPoint scale = c.half ? QPoint(2, 2) : QPoint(1, 1);
  auto at = [&](QPoint p) { return QPoint(p.x() / scale.x(), p.y() / scale.y()); };
  switch (c.pick) {
    case Pick::Object: Click(at(kA)); ASSERT_EQ(ed().sel.hSelObject, a); break;
    case Pick::Shape: Click(at(kShape)); ASSERT_EQ(ed().sel.hSelShape, shape); break;
    case Pick::Area:
      Band(at(kA - QPoint(60, 40)), at(kA + QPoint(60, 40)));
      ASSERT_TRUE(ed().sel.bGroupSelected && ed().sel.bBandShown);
      break;
    case Pick::Nothing: Click(at(QPoint(600, 200))); break;
  }
  // Locked after the pick: with positions locked, nothing can be picked.
  if (c.locked) ed().doc.DefaultDef.bLockPosition = 1;
  const Rect16 before = c.pick == Pick::Shape ? Frame() : Picture(a);
  const Rect16 otherBefore = Picture(b);
  const std::string bytes = DiagramFileBytes(ed());
  Press(c.key, c.mods);
  const Rect16 after = c.pick == Pick::Shape ? Frame() : Picture(a);
  EXPECT_EQ(after.left - before.left, c.dx);
  EXPECT_EQ(after.right - before.right, c.dx);
  EXPECT_EQ(after.top - before.top, c.dy);
  EXPECT_EQ(after.bottom - before.bottom, c.dy);
  EXPECT_EQ(Picture(b), otherBefore);
  const bool moved = c.dx != 0 || c.dy != 0;
  EXPECT_EQ(ed().doc.Unsaved(), moved);
  if (!moved) {
    EXPECT_EQ(DiagramFileBytes(ed()), bytes);
  }
}

constexpr auto kAlt = Qt::AltModifier;
constexpr auto kShift = Qt::ShiftModifier;
const NudgeCase kNudgeCases[] = {
    // A picked object or shape has the text box focused: Alt with the arrow.
    {"ObjectAltRight", Pick::Object, Qt::Key_Right, kAlt, 15, 0},
    {"ObjectAltLeft", Pick::Object, Qt::Key_Left, kAlt, -15, 0},
    {"ObjectAltShiftDown", Pick::Object, Qt::Key_Down, kAlt | kShift, 0, -150},
    {"ObjectAltUpAt50", Pick::Object, Qt::Key_Up, kAlt, 0, 30, true},
    {"ObjectAltShiftRightAt50", Pick::Object, Qt::Key_Right, kAlt | kShift, 300, 0, true},
    {"ObjectPlainRightMovesTheCaret", Pick::Object, Qt::Key_Right, Qt::NoModifier, 0, 0},
    {"ObjectLocked", Pick::Object, Qt::Key_Right, kAlt, 0, 0, false, true},
    {"ShapeAltUp", Pick::Shape, Qt::Key_Up, kAlt, 0, 15},
    {"ShapeAltShiftLeft", Pick::Shape, Qt::Key_Left, kAlt | kShift, -150, 0},
    // An area leaves the focus on the canvas: the arrows alone.
    {"AreaRight", Pick::Area, Qt::Key_Right, Qt::NoModifier, 15, 0},
    {"AreaShiftUp", Pick::Area, Qt::Key_Up, kShift, 0, 150},
    {"AreaAltDown", Pick::Area, Qt::Key_Down, kAlt, 0, -15},
    {"AreaLocked", Pick::Area, Qt::Key_Down, Qt::NoModifier, 0, 0, false, true},
    {"NothingPicked", Pick::Nothing, Qt::Key_Right, Qt::NoModifier, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Keys, NudgeKeys, ::testing::ValuesIn(kNudgeCases),
                         [](const ::testing::TestParamInfo<NudgeCase>& i) { return std::string(i.param.name); });

// With nothing picked the arrows scroll, as they always did.
TEST_F(NudgeTest, WithNothingPickedTheArrowsScroll) {
  Click(QPoint(600, 200));
  w->Canvas()->setFocus();
  Press(Qt::Key_Down, Qt::NoModifier);
  EXPECT_GT(ed().view.nScrollY, 0);
}

// The connection follows: the page shows what a whole redraw of the moved
// diagram shows, and the object keeps its handles at its new place.
TEST_F(NudgeTest, TheConnectionFollowsAndThePageIsAsDrawnWhole) {
  Click(kA);
  const Rect16 box = std::as_const(ed().doc.store).Connection(connection)->drawnBox;
  Press(Qt::Key_Right, kAlt | kShift);
  Press(Qt::Key_Right, kAlt | kShift);
  EXPECT_NE(std::as_const(ed().doc.store).Connection(connection)->drawnBox, box);
  const QImage nudged = ed().page->image().copy();
  RedrawWholePage(ed());
  EXPECT_TRUE(nudged == ed().page->image());
  EXPECT_EQ(ed().sel.hSelObject, a);
  EXPECT_EQ(ed().sel.rcSelection, DeviceRectOf(ed(), Picture(a)));
}

// An area keeps its outline around its items as they move, so that the
// next press moves them again.
TEST_F(NudgeTest, AnAreaMovesWithItsItemsPressAfterPress) {
  Band(kA - QPoint(60, 40), kA + QPoint(60, 40));
  const Rect16 band = CanvasInput(ed()).rcBand;
  const Rect16 before = Picture(a);
  Press(Qt::Key_Right, Qt::NoModifier);
  Press(Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_EQ(Picture(a).left - before.left, 11 * 15);
  EXPECT_EQ(CanvasInput(ed()).rcBand.left - band.left, 11);
  EXPECT_EQ(ed().sel.rcSelection, CanvasInput(ed()).rcBand);
}

// A press is one undo step; so is a burst of presses of a key held down.
TEST_F(NudgeTest, APressOrABurstIsOneUndoStep) {
  const std::string start = DiagramFileBytes(ed());
  const Rect16 before = Picture(a);
  Click(kA);
  Press(Qt::Key_Right, kAlt);
  const std::string once = DiagramFileBytes(ed());
  Press(Qt::Key_Down, kAlt, 4);
  EXPECT_EQ(Picture(a).left - before.left, 15);
  EXPECT_EQ(Picture(a).top - before.top, -75);
  Key(Qt::CTRL | Qt::Key_Z);
  EXPECT_EQ(DiagramFileBytes(ed()), once);
  Key(Qt::CTRL | Qt::Key_Z);
  EXPECT_EQ(DiagramFileBytes(ed()), start);
  EXPECT_FALSE(ed().doc.Unsaved());
}

// An object does not move onto another: it stays, and the status bar says
// why (no box for each press of a key held down).
TEST_F(NudgeTest, AnObjectStopsBeforeOverlappingAnother) {
  const Handle c = test::AddObject(ed(), {PixelRect(kA.x() + 45, kA.y() - 22, 80, 44), "process.bmp", "C"});
  RedrawWholePage(ed());
  Click(kA);
  const Rect16 before = Picture(a);
  Press(Qt::Key_Right, kAlt | kShift);
  EXPECT_EQ(Picture(a), before);
  EXPECT_EQ(Status(), "Invalid position - Overlap");
  EXPECT_TRUE(t.boxes->Texts().empty());
  EXPECT_NE(c, 0);
}

}  // namespace
}  // namespace orv::test
