// The canvas at every zoom step: picking, moving, resizing and the rubber
// band keep the page's twips as the canvas maps them, and the diagram file
// stores what it stored before the zoom.
#include <gtest/gtest.h>

#include "canvas/canvasdc.h"
#include "canvas/inputstate.h"
#include "canvas/zoom.h"
#include "editor/diagramio.h"
#include "canvas/canvasfixture.h"
#include "editor/commandids.h"
#include "editor/menustate.h"

namespace orv {
namespace {

using test::CanvasTest;
using test::kBlack;
using test::kWhite;

constexpr int kSteps[] = {25, 50, 75, 100, 150, 200, 400};

// Twips to canvas pixels and back at `zoom` with no scrolling, rounded as
// the mapping rounds (halves away from zero).
int Px(int twips, int zoom) {
  const long long num = static_cast<long long>(twips) * (96 * zoom / 100);
  return static_cast<int>(num >= 0 ? (num + 720) / 1440 : -((-num + 720) / 1440));
}
int Tw(int px, int zoom) {
  const int perInch = 96 * zoom / 100;
  const long long num = static_cast<long long>(px) * 1440;
  return static_cast<int>(num >= 0 ? (num + perInch / 2) / perInch : -((-num + perInch / 2) / perInch));
}

class ZoomSteps : public CanvasTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    SetViewMode(ed, 0);
    const Point corner{0, 0};
    SetZoom(ed, GetParam(), &corner);
    ASSERT_EQ(ViewZoom(ed.view), GetParam());
    ASSERT_EQ(ed.view.nScrollX, 0);
    ASSERT_EQ(ed.view.nScrollY, 0);
  }
  int Z() const { return GetParam(); }
};

TEST_P(ZoomSteps, PickingIsExactToThePixel) {
  // 1500 .. 1980 twips each way: at 75 % pixels 75 .. 99 (rounded).
  const Handle a = AddObject(100, 100);
  Redraw();
  const int left = Px(1500, Z()), right = Px(1980, Z());
  Click(left - 1, (left + right) / 2);
  EXPECT_EQ(ed.sel.hSelObject, 0);
  Click(left, (left + right) / 2);
  EXPECT_EQ(ed.sel.hSelObject, a);
  EXPECT_EQ(ed.sel.bHandlesShown, 1);
  Click(right, (left + right) / 2);  // right edge exclusive
  EXPECT_EQ(ed.sel.hSelObject, 0);
  Click(right - 1, right - 1);
  EXPECT_EQ(ed.sel.hSelObject, a);
}

TEST_P(ZoomSteps, AMovedObjectIsCentredOnThePagePointOfTheRelease) {
  const Handle a = AddObject(100, 100);
  Redraw();
  const int c = Px(1740, Z());
  const int tx = c + 40, ty = c + 24;
  Drag(c, c, tx, ty);
  const int x = Tw(tx, Z()), y = -Tw(ty, Z());
  EXPECT_EQ(Object(a).pictureRect, (Rect16{static_cast<i16>(x - 240), static_cast<i16>(y + 240),
                                           static_cast<i16>(x + 240), static_cast<i16>(y - 240)}));
  // The canvas shows it there and no longer at its old place.
  const Rect16 shown = DeviceRectOf(ed, Object(a).pictureRect);
  EXPECT_EQ(Screen((shown.left + shown.right) / 2, (shown.top + shown.bottom) / 2), kBlack);
  EXPECT_EQ(Screen(Px(1510, Z()), Px(1510, Z())), kWhite);
}

TEST_P(ZoomSteps, AResizeMovesTheCornerByThePointersPixels) {
  const Handle a = AddObject(100, 100);
  Redraw();
  const Rect16 before = DeviceRectOf(ed, Object(a).pictureRect);
  Click((before.left + before.right) / 2, (before.top + before.bottom) / 2);
  // The bottom-right handle, at the picture's corner.
  MoveTo(before.right, before.bottom, 0);
  ASSERT_NE(CanvasInput(ed).nHotHandle, -1);
  Press(before.right, before.bottom);
  MoveTo(before.right + 12, before.bottom + 8);
  Release(before.right + 12, before.bottom + 8);
  const Rect16 after = DeviceRectOf(ed, Object(a).pictureRect);
  EXPECT_EQ(after.left, before.left);
  EXPECT_EQ(after.top, before.top);
  EXPECT_EQ(after.right, before.right + 12);
  EXPECT_EQ(after.bottom, before.bottom + 8);
}

TEST_P(ZoomSteps, ARubberBandTakesWhatItCoversAndMovesItByItsTwips) {
  const Handle a = AddObject(100, 100), b = AddObject(300, 100);
  Redraw();
  const Rect16 bBefore = Object(b).pictureRect;
  // A band around the first object only.
  const int l = Px(1500, Z()) - 4, t = Px(1500, Z()) - 4, r = Px(1980, Z()) + 4, bt = Px(1980, Z()) + 4;
  Drag(l, t, r, bt);
  ASSERT_EQ(ed.sel.bGroupSelected, 1);
  const Rect16 aBefore = Object(a).pictureRect;
  const int c = (l + r) / 2;
  Drag(c, c, c + 20, c + 10);
  const Point d = DisplacementToTwips(ed, 20, 10);
  EXPECT_EQ(d.x, Tw(20, Z()));
  EXPECT_EQ(Object(a).pictureRect, (Rect16{static_cast<i16>(aBefore.left + d.x), static_cast<i16>(aBefore.top + d.y),
                                           static_cast<i16>(aBefore.right + d.x),
                                           static_cast<i16>(aBefore.bottom + d.y)}));
  EXPECT_EQ(Object(b).pictureRect, bBefore);
}

INSTANTIATE_TEST_SUITE_P(AtEveryStep, ZoomSteps, ::testing::ValuesIn(kSteps),
                         [](const ::testing::TestParamInfo<int>& i) { return std::to_string(i.param) + "Percent"; });

// Zooming is a view setting: the file's bytes stay; the steps run from 25 %
// to 400 % and stop there; the View Mode items are grayed at their zoom.
TEST_F(CanvasTest, ZoomStepsChangeTheViewAndNothingStored) {
  AddObject(100, 100);
  Redraw();
  const std::string bytes = DiagramFileBytes(ed);
  std::vector<int> seen;
  for (int i = 0; i < 8; ++i) {
    ZoomIn(ed);
    seen.push_back(ViewZoom(ed.view));
  }
  EXPECT_EQ(seen, (std::vector<int>{150, 200, 300, 400, 400, 400, 400, 400}));
  EXPECT_TRUE(IsMenuItemGrayed(ed, kCmdZoomIn));
  seen.clear();
  for (int i = 0; i < 8; ++i) {
    ZoomOut(ed);
    seen.push_back(ViewZoom(ed.view));
  }
  EXPECT_EQ(seen, (std::vector<int>{300, 200, 150, 100, 75, 50, 25, 25}));
  EXPECT_TRUE(IsMenuItemGrayed(ed, kCmdZoomOut));
  EXPECT_FALSE(IsMenuItemGrayed(ed, kCmdZoomIn));
  ZoomIn(ed);  // 50 %: the View Mode's half view
  EXPECT_EQ(ed.view.nViewMode, 1);
  EXPECT_TRUE(IsMenuItemGrayed(ed, kCmdZoom50));
  EXPECT_FALSE(IsMenuItemGrayed(ed, kCmdZoom100));
  ZoomIn(ed);
  ZoomIn(ed);  // 100 %
  EXPECT_EQ(ed.view.nViewMode, 0);
  EXPECT_TRUE(IsMenuItemGrayed(ed, kCmdZoom100));
  EXPECT_EQ(DiagramFileBytes(ed), bytes);
  EXPECT_FALSE(ed.doc.Unsaved());
}

// Fit Page: the largest zoom at which the whole page fits the canvas's
// room, its corner at the canvas's corner.
TEST_F(CanvasTest, FitPageShowsTheWholePage) {
  ed.view.nScrollY = 40;
  FitPage(ed);
  // 768 x 960 pixels into 600 x 500: 53 % (50 pixels an inch, 500 high).
  EXPECT_EQ(ViewZoom(ed.view), 53);
  EXPECT_EQ(ed.view.nScrollX, 0);
  EXPECT_EQ(ed.view.nScrollY, 0);
  EXPECT_LE(PageAtZoom(ed, SB_VERT), 500);
  EXPECT_EQ(ScrollRangeMax(ed, SB_VERT), 0);
}

}  // namespace
}  // namespace orv
