// Align, Space, Size, Font and Center on fixture diagrams at 100 % and
// 50 %: where the objects end up, what is drawn, and the common ending.
#include <gtest/gtest.h>

#include <algorithm>

#include "canvas/arrange.h"
#include "editor/commandids.h"
#include "support/editfixture.h"

namespace orv::test {
namespace {

// The sum is taken in int, so two i16 edges cannot overflow it. Division drops a remainder, so
// fixtures need edges with an even sum for an exact centre.
int CentreX(const Rect16& r) { return (r.left + r.right) / 2; }
int CentreY(const Rect16& r) { return (r.top + r.bottom) / 2; }

// Coordinates are twips with y growing upwards, so positions down the page are negative and top is
// the larger number: R(40, -1000, 160, -1120) is 120 wide and 120 high.
Rect16 R(int l, int t, int r, int b) {
  return Rect16{static_cast<i16>(l), static_cast<i16>(t), static_cast<i16>(r), static_cast<i16>(b)};
}

// The parameter is the zoom passed to the fixture. Both zooms must give the same twips, so
// rounding to screen pixels may not leak into the stored rectangles.
class Arrange : public ::testing::TestWithParam<int> {
 protected:
  // Marks the empty diagram as saved, so that Unsaved() later tells whether the command under test
  // made a change. ExpectNoChange depends on the objects a test adds through the fixture not
  // counting as one.
  Arrange() : f(GetParam()) { f.ed().doc.history.MarkSaved(); }
  // The ending every layout command shares.
  void ExpectCommonEnding() {
    // A command that changed something drops the selection with it: the area is zeroed, the group
    // flags cleared, the tool reset and the group menu items grayed.
    EXPECT_TRUE(f.ed().doc.Unsaved());
    EXPECT_EQ(f.ed().sel.rcSelection, Rect16{});
    EXPECT_EQ(f.ed().sel.bBandShown, 0);
    EXPECT_EQ(f.ed().sel.bGroupSelected, 0);
    EXPECT_EQ(f.ed().sel.nCurrentTool, 0);
    EXPECT_TRUE(IsMenuItemGrayed(f.ed(), kCmdSpaceHorizontal));
    EXPECT_GE(f.host.Count("invalidate"), 1);
  }
  // Nothing changed and nothing drawn; the group items grayed all the same.
  void ExpectNoChange() {
    EXPECT_FALSE(f.ed().doc.Unsaved());
    EXPECT_EQ(f.host.Count("invalidate"), 0);
    EXPECT_EQ(f.ed().sel.bGroupSelected, 0);
    EXPECT_NE(f.ed().sel.rcSelection, Rect16{});  // the outline stays
    EXPECT_TRUE(IsMenuItemGrayed(f.ed(), kCmdSize));
  }
  EditFixture f;
};
INSTANTIATE_TEST_SUITE_P(Zoom, Arrange, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "Full" : "Half"; });

// The average is taken pair by pair, so it depends on the order of the objects and weights later
// ones more. A plain mean of the centres 100, 200 and 400 would give 233.
TEST_P(Arrange, AlignVerticalPutsTheCentresOnTheRunningAverage) {
  const Handle a = f.AddObject(R(40, -1000, 160, -1120));
  const Handle b = f.AddObject(R(140, -1500, 260, -1620));
  const Handle c = f.AddObject(R(340, -2000, 460, -2120));
  const Handle out = f.AddObject(R(3000, -3000, 3120, -3120));
  f.Redraw();
  f.SelectTwips(R(0, -800, 600, -2300));
  AsStep(f.ed(), [&] { return AlignObjects(f.ed(), 0); });
  // ((100 + 200) / 2 + 400) / 2 = 275, each object keeping its size and row.
  for (Handle h : {a, b, c}) {
    EXPECT_EQ(CentreX(f.Obj(h).pictureRect), 275);
    EXPECT_EQ(f.Obj(h).pictureRect.right - f.Obj(h).pictureRect.left, 120);
    EXPECT_EQ(f.Obj(h).extentRect, f.Obj(h).pictureRect);
  }
  EXPECT_EQ(f.Obj(a).pictureRect.top, -1000);
  EXPECT_EQ(f.Obj(out).pictureRect, R(3000, -3000, 3120, -3120));
  // A now spans 215 to 335, so this point is inside it, while x = 60 lies in its old place of 40
  // to 160 and must have been erased.
  EXPECT_EQ(f.PagePx(275, -1060), kBlackPx);
  EXPECT_EQ(f.PagePx(60, -1060), kWhitePx);  // where A was
  ExpectCommonEnding();
}

// The marker's centre, (-2940 - 3060) / 2 = -3000, replaces the average as the target, even though
// the marker is not in the selected area. It is used up by the command: its handle is cleared and
// its menu item grayed.
TEST_P(Arrange, AlignHorizontalOnAMarkerOutsideTheAreaLeavesTheMarker) {
  const Handle marker = f.AddObject(R(3000, -2940, 3120, -3060));
  const Handle a = f.AddObject(R(600, -1000, 720, -1120));
  const Handle b = f.AddObject(R(1200, -1300, 1320, -1500));
  f.SelectTwips(R(300, -800, 1500, -1600));
  f.ed().sel.hMarkerObject = marker;
  AsStep(f.ed(), [&] { return AlignObjects(f.ed(), 1); });
  EXPECT_EQ(CentreY(f.Obj(a).pictureRect), -3000);
  EXPECT_EQ(CentreY(f.Obj(b).pictureRect), -3000);
  EXPECT_EQ(f.Obj(b).pictureRect.top - f.Obj(b).pictureRect.bottom, 200);
  EXPECT_EQ(f.Obj(a).pictureRect.left, 600);
  EXPECT_EQ(f.Obj(marker).pictureRect, R(3000, -2940, 3120, -3060));
  EXPECT_EQ(f.ed().sel.hMarkerObject, 0);
  EXPECT_TRUE(IsMenuItemGrayed(f.ed(), kCmdAlignMarker));
  ExpectCommonEnding();
}

TEST_P(Arrange, SpaceHorizontalSpreadsTheObjectsFromEdgeToEdgeWithEqualGaps) {
  // Widths 450, 150 and 300 in chain order; sorted left to right.
  const Handle p = f.AddObject(R(3000, -1500, 3450, -1800));
  const Handle q = f.AddObject(R(600, -1500, 750, -1800));
  const Handle r = f.AddObject(R(1800, -1600, 2100, -1700));
  f.SelectTwips(R(300, -1200, 3600, -2100));
  AsStep(f.ed(), [&] { return SpaceObjects(f.ed(), 1); });
  // Free 3300 - 900 = 2400 twips, two gaps of 1200.
  EXPECT_EQ(f.Obj(q).pictureRect, R(300, -1500, 450, -1800));
  EXPECT_EQ(f.Obj(r).pictureRect, R(1650, -1600, 1950, -1700));
  EXPECT_EQ(f.Obj(p).pictureRect, R(3150, -1500, 3600, -1800));
  EXPECT_EQ(f.Obj(r).extentRect, f.Obj(r).pictureRect);
  EXPECT_EQ(f.PagePx(1800, -1650), kBlackPx);
  ExpectCommonEnding();
}

// The same sum downwards: heights 450, 150 and 300 leave 3300 - 900 = 2400, two gaps of 1200. From
// -300 the first ends at -450, so the next starts at -1650 and the last at -3150.
TEST_P(Arrange, SpaceVerticalSpreadsTheObjectsFromTopToBottom) {
  const Handle low = f.AddObject(R(600, -3000, 900, -3450));
  const Handle high = f.AddObject(R(1200, -600, 1500, -750));
  const Handle mid = f.AddObject(R(900, -1800, 1200, -2100));
  f.SelectTwips(R(300, -300, 1800, -3600));
  AsStep(f.ed(), [&] { return SpaceObjects(f.ed(), 0); });
  EXPECT_EQ(f.Obj(high).pictureRect, R(1200, -300, 1500, -450));
  EXPECT_EQ(f.Obj(mid).pictureRect, R(900, -1650, 1200, -1950));
  EXPECT_EQ(f.Obj(low).pictureRect, R(600, -3150, 900, -3600));
  ExpectCommonEnding();
}

// One object leaves no gap to share the free width among, so the command must end without moving
// it to an edge or dropping the outline.
TEST_P(Arrange, SpaceOnOneObjectChangesNothing) {
  const Handle a = f.AddObject(R(600, -600, 900, -900));
  f.SelectTwips(R(300, -300, 3000, -3000));
  AsStep(f.ed(), [&] { return SpaceObjects(f.ed(), 1); });
  EXPECT_EQ(f.Obj(a).pictureRect, R(600, -600, 900, -900));
  ExpectNoChange();
}

TEST_P(Arrange, SpaceMovesTheFirstFortyObjectsOnly) {
  std::vector<Handle> objects;
  for (int i = 0; i < 41; ++i) objects.push_back(f.AddObject(R(300 + i * 240, -300, 360 + i * 240, -360)));
  f.SelectTwips(R(0, -240, 11520, -480));
  AsStep(f.ed(), [&] { return SpaceObjects(f.ed(), 1); });
  EXPECT_EQ(f.Obj(objects[0]).pictureRect.left, 0);
  // Forty objects of 60 leave 11520 - 2400 = 9120 for 39 gaps, which does not divide evenly. With
  // gaps cut to 233 the last one ends at 11487, so the check allows for rounding.
  EXPECT_GT(f.Obj(objects[39]).pictureRect.right, 11000);  // the last one taking part ends near the edge
  // The forty-first lies inside the selected area too, at 9900 to 9960, and still keeps its place.
  EXPECT_EQ(f.Obj(objects[40]).pictureRect, R(300 + 40 * 240, -300, 360 + 40 * 240, -360));
}

struct SizeCase {
  const char* name;
  int width, height;  // choices
  Rect16 a, b;        // expected
};

class Sizing : public ::testing::TestWithParam<SizeCase> {};
// A is 100 square around (1050, -1050) and B 300 square around (2150, -1150). Growing A to the
// largest width gives 1050 ± 150 = 900 to 1200; shrinking B to the smallest gives 2150 ± 50 = 2100
// to 2200. An axis set to keep is untouched.
INSTANTIATE_TEST_SUITE_P(
    Choices, Sizing,
    ::testing::Values(
        SizeCase{"GrowWidth", kSizeWidthLargest, kSizeHeightKeep, R(900, -1000, 1200, -1100), R(2000, -1000, 2300, -1300)},
        SizeCase{"ShrinkWidth", kSizeWidthSmallest, kSizeHeightKeep, R(1000, -1000, 1100, -1100),
                 R(2100, -1000, 2200, -1300)},
        SizeCase{"GrowHeight", kSizeWidthKeep, kSizeHeightLargest, R(1000, -900, 1100, -1200), R(2000, -1000, 2300, -1300)},
        SizeCase{"ShrinkHeight", kSizeWidthKeep, kSizeHeightSmallest, R(1000, -1000, 1100, -1100),
                 R(2000, -1100, 2300, -1200)},
        SizeCase{"Both", kSizeWidthLargest, kSizeHeightLargest, R(900, -900, 1200, -1200), R(2000, -1000, 2300, -1300)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(Sizing, SizesAroundEachObjectsOwnCentre) {
  const SizeCase sc = GetParam();
  EditFixture f;
  const Handle a = f.AddObject(R(1000, -1000, 1100, -1100));
  const Handle b = f.AddObject(R(2000, -1000, 2300, -1300));
  f.SelectTwips(R(600, -600, 2600, -1600));
  AsStep(f.ed(), [&] { return SizeObjects(f.ed(), sc.width, sc.height); });
  EXPECT_EQ(f.Obj(a).pictureRect, sc.a);
  EXPECT_EQ(f.Obj(b).pictureRect, sc.b);
  EXPECT_EQ(f.Obj(a).extentRect, sc.a);
  EXPECT_TRUE(f.ed().doc.Unsaved());
}

// Keeping both axes counts as no command at all: unlike a real sizing, it leaves the diagram saved
// and the outline showing.
TEST_P(Arrange, SizeWithNoChangeTwiceChangesNothing) {
  const Handle a = f.AddObject(R(1000, -1000, 1100, -1100));
  f.AddObject(R(2000, -1000, 2300, -1300));
  f.SelectTwips(R(600, -600, 2600, -1600));
  AsStep(f.ed(), [&] { return SizeObjects(f.ed(), kSizeWidthKeep, kSizeHeightKeep); });
  EXPECT_EQ(f.Obj(a).pictureRect, R(1000, -1000, 1100, -1100));
  ExpectNoChange();
}

// A style of the font table in a readable size.
TextStyle ReadableStyle(const Editor& ed) {
  // The default style is the fallback when no face has a size from 12 to 14 points. Otherwise the
  // first match wins, and font and pointSize are set together because they must describe the same
  // table entry.
  TextStyle s = ed.doc.DefaultDef.style;
  for (const auto& face : ed.res.fonts.faces)
    for (int i = 0; i < face.SizeCount(); ++i)
      if (face.sizes[i] >= 12 && face.sizes[i] <= 14) {
        s.font = face.fonts[i];
        s.pointSize = face.sizes[i];
        return s;
      }
  return s;
}

// The pictures are white so that, in the pixel scan below, whatever is not white between the sides
// must be text. The left-aligned and the empty object are selected as well, to show that fitting
// passes them over.
TEST(SizeFitText, FitsCentredTextWithAMarginAndLeavesOtherTextAlone) {
  EditFixture f;
  const TextStyle style = ReadableStyle(f.ed());
  const Handle centred = f.AddObject(R(1440, -1440, 1500, -1500), "Fitted text", "white.bmp");
  f.Obj(centred).style = style;
  const Handle left = f.AddObject(R(1440, -3000, 1500, -3060), "Left text", "white.bmp");
  f.Obj(left).style = style;
  f.Obj(left).style.hAlign = kAlignLeft;
  const Handle none = f.AddObject(R(3000, -1440, 3060, -1500), "", "white.bmp");
  f.SelectTwips(R(1000, -1000, 4000, -3500));
  AsStep(f.ed(), [&] { return SizeObjects(f.ed(), kSizeWidthFitText, kSizeHeightFitText); });

  const Rect16 r = f.Obj(centred).pictureRect;
  EXPECT_GT(r.right - r.left, 600);
  // The redraw found the text inside the picture: top and bottom exactly,
  // 75 twips in from each side.
  EXPECT_EQ(f.Obj(centred).extentRect, r);
  std::unique_ptr<Dc> canvas = NewCanvasContext(f.ed());
  const Rect16 d = NormalizeRect(canvas->LPtoDP(r), false);
  // Starting values that cross: if no pixel is found, first stays above last and the assertion
  // after the scan fails instead of the margins being computed from nothing.
  int first = 10000, last = -1;
  const QImage page = f.ed().page->image();
  for (int y = d.top; y < d.bottom; ++y)
    for (int x = d.left - 20; x < d.right + 20; ++x)
      if (page.pixel(x, y) != kWhitePx) first = std::min(first, x), last = std::max(last, x);
  ASSERT_LE(first, last) << "no text drawn";
  // 75 twips (5 pixels) of margin on either side of the text's pixels,
  // give or take the glyphs' own bearings.
  EXPECT_NEAR(first - d.left, 5, 2);
  EXPECT_NEAR(d.right - (last + 1), 5, 2);
  // The sum catches a wrong width even when each side alone is within its tolerance, for instance
  // 7 and 7.
  EXPECT_NEAR((first - d.left) + (d.right - (last + 1)), 10, 2);

  EXPECT_EQ(f.Obj(left).pictureRect, R(1440, -3000, 1500, -3060));
  EXPECT_EQ(f.Obj(none).pictureRect, R(3000, -1440, 3060, -1500));
}

// The connection ab lies between two selected objects and takes the style with them; C, D and cd
// are far below the area and must keep theirs.
TEST_P(Arrange, FontGivesTheStyleToTheSelectedObjectsAndConnections) {
  const Handle a = f.AddObject(R(1440, -1440, 1920, -1920), "A");
  const Handle b = f.AddObject(R(2880, -1440, 3360, -1920), "B");
  const Handle c = f.AddObject(R(1440, -5760, 1920, -6240), "C");
  const Handle d = f.AddObject(R(2880, -5760, 3360, -6240), "D");
  const Handle ab = f.Connect(a, b, "ab");
  const Handle cd = f.Connect(c, d, "cd");
  f.SelectTwips(R(1200, -1200, 3600, -2400));
  TextStyle style = ReadableStyle(f.ed());
  // These alignments also set the style apart from the one C and cd keep, which the EXPECT_FALSE
  // checks need.
  style.hAlign = kAlignLeft;
  style.vAlign = kAlignTop;
  AsStep(f.ed(), [&] { return ApplyGroupStyle(f.ed(), style); });
  auto same = [](const TextStyle& x, const TextStyle& y) { return std::memcmp(&x, &y, sizeof x) == 0; };
  EXPECT_TRUE(same(f.ed().doc.GroupStyle, style));
  EXPECT_TRUE(same(f.Obj(a).style, style));
  EXPECT_TRUE(same(f.Obj(b).style, style));
  EXPECT_TRUE(same(f.Conn(ab).style, style));
  EXPECT_FALSE(same(f.Obj(c).style, style));
  EXPECT_FALSE(same(f.Conn(cd).style, style));
  // Drawn in the new style: A's text now ends left of its picture.
  EXPECT_LT(f.Obj(a).extentRect.left, 1440);
  ExpectCommonEnding();
}

struct CenterCase {
  const char* name;
  int zoom, scrollX, scrollY;
};

class Center : public ::testing::TestWithParam<CenterCase> {};
INSTANTIATE_TEST_SUITE_P(Views, Center,
                         ::testing::Values(CenterCase{"Full", 0, 0, 0}, CenterCase{"Half", 1, 0, 0},
                                           CenterCase{"Scrolled", 0, 100, 200}),
                         [](const auto& info) { return std::string(info.param.name); });

// The three views expect identical results, so the move may depend on neither zoom nor scroll
// position.
TEST_P(Center, MovesTheObjectsOnThePageToItsMiddleWithEverythingElse) {
  const CenterCase cc = GetParam();
  EditFixture f(cc.zoom);
  f.ed().view.nScrollX = static_cast<i16>(cc.scrollX);
  f.ed().view.nScrollY = static_cast<i16>(cc.scrollY);
  const Handle a = f.AddObject(R(1440, -1440, 1920, -1920));
  const Handle b = f.AddObject(R(2880, -2880, 3360, -3360));
  // It crosses the page's left edge. Counted, it would stretch the union to start at -100 and
  // shift the centre; instead it only receives the same move, -100 + 3360 = 3260.
  const Handle partly = f.AddObject(R(-100, -5000, 200, -5300));  // not counted, moved
  const Handle shape = f.AddShape(R(100, -100, 400, -400));
  f.ed().doc.history.MarkSaved();
  AsStep(f.ed(), [&] { return EditCenter(f.ed()); });
  // The objects' union (1440..3360 by -1440..-3360) is centred on the
  // page's middle (5760, -7200): moved by (3360, -4800).
  EXPECT_EQ(f.Obj(a).pictureRect, R(4800, -6240, 5280, -6720));
  EXPECT_EQ(f.Obj(b).extentRect, R(6240, -7680, 6720, -8160));
  EXPECT_EQ(f.Obj(partly).pictureRect, R(3260, -9800, 3560, -10100));
  EXPECT_EQ(f.Shp(shape).rect, R(3460, -4900, 3760, -5200));
  EXPECT_EQ(f.PagePx(5040, -6480), kBlackPx);
  EXPECT_EQ(f.PagePx(1680, -1680), kWhitePx);
  EXPECT_TRUE(f.ed().doc.Unsaved());
}

// Shapes and objects partly off the page do not count towards the union, so here there is nothing
// to centre, and neither of the two may be moved along.
TEST(CenterOnlyShapes, MovesNothing) {
  EditFixture f;
  const Handle shape = f.AddShape(R(100, -100, 400, -400));
  const Handle outside = f.AddObject(R(-100, -100, 200, -200));
  AsStep(f.ed(), [&] { return EditCenter(f.ed()); });
  EXPECT_EQ(f.Shp(shape).rect, R(100, -100, 400, -400));
  EXPECT_EQ(f.Obj(outside).pictureRect, R(-100, -100, 200, -200));
}

}  // namespace
}  // namespace orv::test
