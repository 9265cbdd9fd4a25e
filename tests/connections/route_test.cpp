// Route planning: the choice among the 23 route shapes, their vertices, the
// rounded corners and the covered box, on plain rectangles.
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <vector>

#include "connections/route.h"

namespace orv {
namespace {

using Points = std::vector<RoutePoint>;

Points VerticesOf(const RoutePlan& plan) { return Points(plan.p, plan.p + plan.count); }

std::string Describe(const Points& pts) {
  std::string s;
  for (const RoutePoint& p : pts) s += "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ") ";
  return s;
}

RouteInput Input(Rect16 first, Rect16 second, i16 routing = kRoutingAutomatic, i16 fromEdge = 0,
                 i16 toEdge = 0, int extension = 30) {
  RouteInput in;
  in.first = first;
  in.second = second;
  in.routing = routing;
  in.fromEdge = fromEdge;
  in.toEdge = toEdge;
  in.extension = extension;
  return in;
}

RoutePlan Plan(const RouteInput& in) {
  RoutePlan plan;
  PlanRoute(in, plan);
  return plan;
}

constexpr i16 kCustom = kRoutingCustom;
constexpr i16 L = kEdgeLeft, T = kEdgeTop, R = kEdgeRight, B = kEdgeBottom;

// Pairs of objects (left, top, right, bottom). In `kLeftPair` the first
// object lies left of and above the second, in `kRightPair` right of it.
constexpr Rect16 kFirst{0, 0, 100, -60};
constexpr Rect16 kSecond{200, -40, 300, -100};
constexpr Rect16 kRightFirst{200, 0, 300, -60};
constexpr Rect16 kRightSecond{0, -40, 100, -100};

struct RouteCase {
  const char* what;
  Rect16 first, second;
  i16 routing, fromEdge, toEdge;
  const char* route;
  Points vertices;
  int startSide, endSide;
};

// Every route shape, with its vertices computed by hand (extension 30,
// points 5, no connector pictures).
const RouteCase kRouteCases[] = {
    // Automatic choice.
    {"auto, first wholly above", kFirst, {300, -200, 400, -260}, kRoutingAutomatic, 0, 0, "BT",
     {{50, -60}, {50, -130}, {350, -130}, {350, -200}}, kSideBottom, kSideTop},
    {"auto, right and below the attachment height", kFirst, kSecond, kRoutingAutomatic, 0, 0, "RT1",
     {{100, -30}, {250, -30}, {250, -40}}, kSideRight, kSideTop},
    {"auto, right and above the attachment height", kFirst, {200, -10, 300, -100}, kRoutingAutomatic,
     0, 0, "RL1", {{100, -30}, {150, -30}, {150, -55}, {200, -55}}, kSideRight, kSideLeft},
    {"auto, overlapping to the right", kFirst, {50, -40, 150, -100}, kRoutingAutomatic, 0, 0, "RR",
     {{100, -30}, {180, -30}, {180, -70}, {150, -70}}, kSideRight, kSideRight},
    {"auto, overlapping to the right, higher", kFirst, {50, -20, 150, -100}, kRoutingAutomatic, 0, 0,
     "TT", {{50, 0}, {50, 30}, {100, 30}, {100, -20}}, kSideTop, kSideTop},
    {"auto, left and below the attachment height", kRightFirst, kRightSecond, kRoutingAutomatic, 0,
     0, "LT1", {{200, -30}, {50, -30}, {50, -40}}, kSideLeft, kSideTop},
    {"auto, left and above the attachment height", kRightFirst, {0, -10, 100, -100},
     kRoutingAutomatic, 0, 0, "LR1", {{200, -30}, {150, -30}, {150, -55}, {100, -55}}, kSideLeft,
     kSideRight},
    {"auto, overlapping to the left", {100, 0, 200, -60}, {50, -40, 150, -100}, kRoutingAutomatic, 0,
     0, "LL", {{100, -30}, {20, -30}, {20, -70}, {50, -70}}, kSideLeft, kSideLeft},
    {"auto, overlapping to the left, higher", {100, 0, 200, -60}, {50, -20, 150, -100},
     kRoutingAutomatic, 0, 0, "TT", {{150, 0}, {150, 30}, {100, 30}, {100, -20}}, kSideTop, kSideTop},

    // Custom choice, second object to the right.
    {"custom left-left", kFirst, kSecond, kCustom, L, L, "LL",
     {{0, -30}, {-30, -30}, {-30, -70}, {200, -70}}, kSideLeft, kSideLeft},
    {"custom left-top", kFirst, kSecond, kCustom, L, T, "LT2",
     {{0, -30}, {-30, -30}, {-30, -60}, {250, -60}, {250, -40}}, kSideLeft, kSideTop},
    {"custom left-right", kFirst, kSecond, kCustom, L, R, "LR2",
     {{0, -30}, {-30, -30}, {-30, -130}, {330, -130}, {330, -70}, {300, -70}}, kSideLeft, kSideRight},
    {"custom left-bottom", kFirst, kSecond, kCustom, L, B, "LB",
     {{0, -30}, {-30, -30}, {-30, -130}, {250, -130}, {250, -100}}, kSideLeft, kSideBottom},
    {"custom top-left", kFirst, kSecond, kCustom, T, L, "TL",
     {{50, 0}, {50, 30}, {-30, 30}, {-30, -70}, {200, -70}}, kSideTop, kSideLeft},
    {"custom top-top", kFirst, kSecond, kCustom, T, T, "TT",
     {{50, 0}, {50, 30}, {250, 30}, {250, -40}}, kSideTop, kSideTop},
    {"custom top-right", kFirst, kSecond, kCustom, T, R, "TR",
     {{50, 0}, {50, 30}, {330, 30}, {330, -70}, {300, -70}}, kSideTop, kSideRight},
    {"custom top-bottom", kFirst, kSecond, kCustom, T, B, "TB",
     {{50, 0}, {50, 30}, {330, 30}, {330, -130}, {250, -130}, {250, -100}}, kSideTop, kSideBottom},
    {"custom right-left", kFirst, kSecond, kCustom, R, L, "RL1",
     {{100, -30}, {150, -30}, {150, -70}, {200, -70}}, kSideRight, kSideLeft},
    {"custom right-top", kFirst, kSecond, kCustom, R, T, "RT1",
     {{100, -30}, {250, -30}, {250, -40}}, kSideRight, kSideTop},
    {"custom right-right", kFirst, kSecond, kCustom, R, R, "RR",
     {{100, -30}, {330, -30}, {330, -70}, {300, -70}}, kSideRight, kSideRight},
    {"custom right-bottom", kFirst, kSecond, kCustom, R, B, "RB",
     {{100, -30}, {330, -30}, {330, -130}, {250, -130}, {250, -100}}, kSideRight, kSideBottom},
    {"custom bottom-left", kFirst, kSecond, kCustom, B, L, "BL1",
     {{50, -60}, {50, -70}, {200, -70}}, kSideBottom, kSideLeft},
    {"custom bottom-top", kFirst, kSecond, kCustom, B, T, "BT",
     {{50, -60}, {50, -50}, {250, -50}, {250, -40}}, kSideBottom, kSideTop},
    {"custom bottom-right", kFirst, kSecond, kCustom, B, R, "BR2",
     {{50, -60}, {50, -50}, {330, -50}, {330, -70}, {300, -70}}, kSideBottom, kSideRight},
    {"custom bottom-bottom", kFirst, kSecond, kCustom, B, B, "BB1",
     {{50, -60}, {50, -130}, {250, -130}, {250, -100}}, kSideBottom, kSideBottom},

    // Custom choice, second object to the left: the other variants.
    {"custom left-top, left", kRightFirst, kRightSecond, kCustom, L, T, "LT1",
     {{200, -30}, {50, -30}, {50, -40}}, kSideLeft, kSideTop},
    {"custom left-right, left", kRightFirst, kRightSecond, kCustom, L, R, "LR1",
     {{200, -30}, {150, -30}, {150, -70}, {100, -70}}, kSideLeft, kSideRight},
    {"custom right-left, left", kRightFirst, kRightSecond, kCustom, R, L, "RL2",
     {{300, -30}, {330, -30}, {330, -130}, {-30, -130}, {-30, -70}, {0, -70}}, kSideRight, kSideLeft},
    {"custom right-top, left", kRightFirst, kRightSecond, kCustom, R, T, "RT2",
     {{300, -30}, {330, -30}, {330, -50}, {50, -50}, {50, -40}}, kSideRight, kSideTop},
    {"custom bottom-left, left", kRightFirst, kRightSecond, kCustom, B, L, "BL2",
     {{250, -60}, {250, -50}, {-30, -50}, {-30, -70}, {0, -70}}, kSideBottom, kSideLeft},
    {"custom bottom-right, left", kRightFirst, kRightSecond, kCustom, B, R, "BR1",
     {{250, -60}, {250, -70}, {100, -70}}, kSideBottom, kSideRight},
    {"custom bottom-bottom, below", kFirst, {0, -100, 200, -160}, kCustom, B, B, "BB2",
     {{50, -60}, {50, -80}, {230, -80}, {230, -190}, {100, -190}, {100, -160}}, kSideBottom,
     kSideBottom},
    // Right to top with F.right equal to T.left is still the short route.
    {"custom right-top, touching", kFirst, {100, -40, 200, -100}, kCustom, R, T, "RT1",
     {{100, -30}, {150, -30}, {150, -40}}, kSideRight, kSideTop},
};

TEST(RoutePlan, EveryRouteShapeHasItsVertices) {
  std::set<std::string> reached;
  for (const RouteCase& c : kRouteCases) {
    SCOPED_TRACE(c.what);
    const RoutePlan plan = Plan(Input(c.first, c.second, c.routing, c.fromEdge, c.toEdge));
    EXPECT_EQ(std::string(RouteName(plan.kind)), c.route);
    EXPECT_EQ(VerticesOf(plan), c.vertices) << Describe(VerticesOf(plan));
    EXPECT_EQ(plan.startSide, c.startSide);
    EXPECT_EQ(plan.endSide, c.endSide);
    reached.insert(RouteName(plan.kind));
  }
  EXPECT_EQ(reached.size(), 23u);
}

TEST(RoutePlan, WorkedExampleCustomRightToRightUsesTheExtension) {
  // The extension of the worked example comes from `extend` 4 at 96 dpi:
  // 4 px = 60 twips, half of it.
  RouteInput in = Input(kFirst, kSecond, kCustom, R, R, ExtensionDistance(60, 1));
  EXPECT_EQ(in.extension, 30);
  const RoutePlan plan = Plan(in);
  EXPECT_EQ(plan.kind, RouteKind::RR);
  EXPECT_EQ(VerticesOf(plan), (Points{{100, -30}, {330, -30}, {330, -70}, {300, -70}}));
}

TEST(RoutePlan, WhollyAboveIsBottomToTopWhateverTheHorizontalPositions) {
  for (int x : {-3000, -200, 0, 50, 400, 5000}) {
    SCOPED_TRACE(x);
    const Rect16 second{i16(x), -200, i16(x + 100), -260};
    EXPECT_EQ(Plan(Input(kFirst, second)).kind, RouteKind::BT);
  }
  // With the attachment x positions equal the middle leg has length 0.
  const RoutePlan plan = Plan(Input(kFirst, {0, -200, 100, -260}));
  EXPECT_EQ(VerticesOf(plan), (Points{{50, -60}, {50, -130}, {50, -130}, {50, -200}}));
}

TEST(RoutePlan, AutomaticChoiceComparesStrictly) {
  // fyi = -30 equal to T.top: not above it, so not RT1 but RL1.
  EXPECT_EQ(Plan(Input(kFirst, {200, -30, 300, -100})).kind, RouteKind::RL1);
  // F.bottom equal to T.top: not wholly above.
  EXPECT_EQ(Plan(Input(kFirst, {200, -60, 300, -100})).kind, RouteKind::RT1);
  EXPECT_EQ(Plan(Input(kFirst, {200, -61, 300, -100})).kind, RouteKind::BT);
  // Attachment x positions level: the first end counts as lying to the right.
  EXPECT_EQ(Plan(Input(kFirst, {0, -40, 100, -100})).kind, RouteKind::LL);
  // tx equal to F.right: not RT1; T.left not right of F.right either: RR.
  EXPECT_EQ(Plan(Input(kFirst, {50, -40, 150, -100})).kind, RouteKind::RR);
}

TEST(RoutePlan, AutomaticChoiceIgnoresTheEdges) {
  RouteInput in = Input(kFirst, kSecond, kRoutingAutomatic, kEdgeLeft, kEdgeBottom);
  EXPECT_EQ(Plan(in).kind, RouteKind::RT1);
  in.fromEdge = in.toEdge = kEdgeAuto;
  EXPECT_EQ(Plan(in).kind, RouteKind::RT1);
}

TEST(RoutePlan, CustomWithAnAutoEdgeDrawsNothing) {
  for (auto [from, to] : {std::pair<i16, i16>{0, 3}, {3, 0}, {0, 0}}) {
    const RoutePlan plan = Plan(Input(kFirst, kSecond, kCustom, from, to));
    EXPECT_EQ(plan.kind, RouteKind::None);
    EXPECT_EQ(plan.count, 0);
  }
}

TEST(RoutePlan, EveryRoutingOtherThanAutomaticIsCustom) {
  for (i16 routing : {i16(kRoutingCustom), i16(0), i16(-1), i16(524), i16(32767)}) {
    EXPECT_EQ(Plan(Input(kFirst, kSecond, routing, R, L)).kind, RouteKind::RL1) << routing;
  }
}

TEST(RoutePlan, UnknownEdgeValuesCountAsBottom) {
  for (i16 edge : {i16(5), i16(-1), i16(32767), i16(-32768)}) {
    EXPECT_EQ(Plan(Input(kFirst, kSecond, kCustom, edge, T)).kind, RouteKind::BT) << edge;
    EXPECT_EQ(Plan(Input(kFirst, kSecond, kCustom, T, edge)).kind, RouteKind::TB) << edge;
  }
}

TEST(RoutePlan, AttachmentPointsMoveByTenthsOfTheWidth) {
  RouteInput in = Input({0, 0, 100, -60}, {300, -200, 400, -260});
  in.fromPoint = 10;
  in.toPoint = 0;
  // Top and bottom sides: along x.
  EXPECT_EQ(VerticesOf(Plan(in)), (Points{{100, -60}, {100, -130}, {300, -130}, {300, -200}}));
  // Left and right sides: along y, still by a fraction of the width, here
  // beyond the flat object's top and bottom.
  in = Input({0, 0, 1000, -60}, {1200, -40, 1300, -100}, kCustom, R, L);
  in.fromPoint = 0;
  in.toPoint = 10;
  EXPECT_EQ(VerticesOf(Plan(in)), (Points{{1000, -530}, {1100, -530}, {1100, -20}, {1200, -20}}));
  // Offsets truncate toward zero: 3 points left of the middle of a 35 wide
  // object is -10, and the attachment x 17.5 - 10 is drawn at 7.
  in = Input({0, 0, 35, -60}, {300, -200, 400, -260});
  in.fromPoint = 2;
  EXPECT_EQ(Plan(in).p[0], (RoutePoint{7, -60}));
}

TEST(RoutePlan, ConnectorPicturesWidenTheRoutingRectangles) {
  // A 10 x 10 pixel picture at 96 dpi is 150 twips each way.
  RouteInput in = Input({0, 0, 100, -60}, {1000, -1000, 1100, -1060});
  in.fromDx = in.fromDy = 150;
  in.toDx = in.toDy = 150;
  const RoutePlan plan = Plan(in);
  EXPECT_EQ(plan.kind, RouteKind::BT);
  EXPECT_EQ(plan.First(), (RoutePoint{50, -210}));
  EXPECT_EQ(plan.Last(), (RoutePoint{1050, -850}));
}

TEST(RoutePlan, ValuesAreTruncatedTowardZero) {
  // Centre of an odd width: 0.5 truncated toward zero on both signs.
  const RoutePlan plan = Plan(Input({-101, 0, 0, -61}, {300, -200, 401, -261}));
  EXPECT_EQ(VerticesOf(plan), (Points{{-50, -61}, {-50, -130}, {350, -130}, {350, -200}}));
}

TEST(RoutePlan, NominalRadiusAndExtension) {
  EXPECT_EQ(NominalRadius(0, 1), 0);
  EXPECT_EQ(NominalRadius(-5, 1), 0);
  EXPECT_EQ(NominalRadius(20, 1), 1440);
  EXPECT_EQ(NominalRadius(20, 2), 720);
  EXPECT_EQ(NominalRadius(1, 1), 72);
  EXPECT_EQ(NominalRadius(32767, 1), 2359224);  // no 16-bit wrap
  // Extend 40 pixels is 600 twips at 100 % (and 1200 in the 50 % mapping).
  EXPECT_EQ(ExtensionDistance(600, 1), 300);
  EXPECT_EQ(ExtensionDistance(1200, 2), 300);
  EXPECT_EQ(ExtensionDistance(-45, 1), -22);
}

TEST(RoutePlan, SquareCornersWithoutRounding) {
  const RoutePlan plan = Plan(Input(kFirst, {300, -200, 400, -260}));
  ASSERT_EQ(plan.cornerCount, 2);
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(plan.corners[k].radius, 0);
    EXPECT_EQ(plan.corners[k].before, plan.p[k + 1]);
    EXPECT_EQ(plan.corners[k].after, plan.p[k + 1]);
  }
}

TEST(RoutePlan, RoundedCornersAreLimitedByBothLegs) {
  RouteInput in = Input(kFirst, {300, -200, 400, -260});
  in.rounding = 20;  // 1440 twips nominal, far more than the legs
  const RoutePlan plan = Plan(in);
  ASSERT_EQ(plan.cornerCount, 2);
  // Legs 70, 300 and 70: both corners take the whole short leg.
  const RouteCorner& a = plan.corners[0];
  EXPECT_EQ(a.radius, 70);
  EXPECT_EQ(a.before, (RoutePoint{50, -60}));
  EXPECT_EQ(a.after, (RoutePoint{120, -130}));
  EXPECT_EQ(a.centre, (RoutePoint{120, -60}));
  EXPECT_TRUE(a.counterClockwise);  // down, then right
  const RouteCorner& b = plan.corners[1];
  EXPECT_EQ(b.radius, 70);
  EXPECT_EQ(b.before, (RoutePoint{280, -130}));
  EXPECT_EQ(b.after, (RoutePoint{350, -200}));
  EXPECT_EQ(b.centre, (RoutePoint{280, -200}));
  EXPECT_FALSE(b.counterClockwise);  // right, then down

  // A small radius is the nominal one at every corner.
  in.rounding = 1;  // 72 twips
  in.second = {1000, -1000, 1100, -1060};
  const RoutePlan small = Plan(in);
  EXPECT_EQ(small.corners[0].radius, 72);
  EXPECT_EQ(small.corners[1].radius, 72);
  // At 50 % the nominal radius halves.
  in.divisor = 2;
  EXPECT_EQ(Plan(in).corners[0].radius, 36);
}

TEST(RoutePlan, ALegOfLengthZeroSquaresBothItsCorners) {
  RouteInput in = Input(kFirst, {0, -200, 100, -260});
  in.rounding = 20;
  const RoutePlan plan = Plan(in);
  ASSERT_EQ(plan.cornerCount, 2);
  EXPECT_EQ(plan.corners[0].radius, 0);
  EXPECT_EQ(plan.corners[1].radius, 0);
}

TEST(RoutePlan, DirectKeepsOnlyTheEnds) {
  for (const RouteCase& c : kRouteCases) {
    SCOPED_TRACE(c.what);
    RouteInput in = Input(c.first, c.second, c.routing, c.fromEdge, c.toEdge);
    in.direct = 1;
    in.rounding = 20;
    const RoutePlan plan = Plan(in);
    EXPECT_TRUE(plan.direct);
    EXPECT_EQ(std::string(RouteName(plan.kind)), c.route);
    EXPECT_EQ(VerticesOf(plan), (Points{c.vertices.front(), c.vertices.back()}));
    EXPECT_EQ(plan.cornerCount, 0);
    EXPECT_EQ(plan.startSide, c.startSide);
    EXPECT_EQ(plan.endSide, c.endSide);
  }
}

TEST(RoutePlan, BoxHoldsTheDrawnVertices) {
  const RoutePlan plan = Plan(Input(kFirst, kSecond, kCustom, T, B));
  EXPECT_EQ(plan.box, (Rect16{50, 30, 330, -130}));
  RouteInput in = Input(kFirst, kSecond, kCustom, T, B);
  in.direct = 1;
  EXPECT_EQ(Plan(in).box, (Rect16{50, 0, 250, -100}));
}

TEST(RoutePlan, EndsAreExchangedOnlyWhenTheToObjectIsHigher) {
  EXPECT_TRUE(EndsExchanged({0, 0, 100, -60}, {200, 10, 300, -50}));
  EXPECT_FALSE(EndsExchanged({0, 0, 100, -60}, {200, 0, 300, -50}));
  EXPECT_FALSE(EndsExchanged({0, 0, 100, -60}, {200, -10, 300, -50}));
}

// Bad data: every value a file can hold routes without overflow, and no
// point leaves the 16-bit range.
TEST(RoutePlan, ExtremeValuesStayInTheCoordinateRange) {
  const Rect16 rects[] = {
      {0, 0, 0, 0},
      {-32768, 32767, 32767, -32768},
      {32767, -32768, -32768, 32767},
      {100, -100, 100, -100},
      {32000, -32000, 32767, -32768},
  };
  const i16 values[] = {-32768, -1, 0, 1, 4, 5, 10, 11, 32767};
  int planned = 0;
  for (const Rect16& a : rects) {
    for (const Rect16& b : rects) {
      for (i16 v : values) {
        for (i16 routing : {i16(kRoutingAutomatic), i16(kRoutingCustom)}) {
          for (i16 direct : {i16(0), i16(1)}) {
            RouteInput in = Input(a, b, routing, v, i16(v + 3), 0);
            in.fromPoint = v;
            in.toPoint = i16(-v - 1);
            in.rounding = v;
            in.direct = direct;
            in.extension = ExtensionDistance(std::int32_t(v) * 15, 1);
            in.fromDx = in.fromDy = std::int32_t(v) * 15;
            in.toDx = in.toDy = 491505;
            RoutePlan plan;
            PlanRoute(in, plan);
            if (plan.kind == RouteKind::None) continue;
            ++planned;
            ASSERT_GE(plan.count, 2);
            for (int i = 0; i < plan.count; ++i) {
              EXPECT_GE(plan.p[i].x, -32768);
              EXPECT_LE(plan.p[i].x, 32767);
              EXPECT_GE(plan.p[i].y, -32768);
              EXPECT_LE(plan.p[i].y, 32767);
            }
            for (int k = 0; k < plan.cornerCount; ++k) EXPECT_GE(plan.corners[k].radius, 0);
            EXPECT_LE(plan.box.left, plan.box.right);
            EXPECT_GE(plan.box.top, plan.box.bottom);
          }
        }
      }
    }
  }
  EXPECT_GT(planned, 0);
}

TEST(RoutePlan, ARouteBeyondTheRangeIsClampedNotWrapped) {
  // An object near the right edge of the coordinate space with a long
  // extension: the leg right of it runs along the range's edge.
  RouteInput in = Input({32000, 0, 32700, -60}, {31000, -40, 31500, -100}, kCustom, R, R, 3000);
  const RoutePlan plan = Plan(in);
  EXPECT_EQ(VerticesOf(plan), (Points{{32700, -30}, {32767, -30}, {32767, -70}, {31500, -70}}));
  EXPECT_EQ(plan.box, (Rect16{31500, -30, 32767, -70}));
}

TEST(RoutePlan, ADirectLineBeyondTheRangeKeepsItsSlope) {
  // Attachment points 0 and 10 of very wide objects lie far outside.
  RouteInput in = Input({-30000, 0, 30000, -60}, {-30000, -20000, 30000, -20060});
  in.routing = kCustom;
  in.fromEdge = kEdgeLeft;
  in.toEdge = kEdgeRight;
  in.fromPoint = 10;   // y = -30 + 30000: inside
  in.toPoint = -10;    // y = -20030 - 90000: far below the range
  in.direct = 1;
  const RoutePlan plan = Plan(in);
  ASSERT_EQ(plan.count, 2);
  EXPECT_EQ(plan.p[0], (RoutePoint{-30000, 29970}));
  // The line from (-30000, 29970) to (30000, -110030) leaves the range at
  // y = -32768: x = -30000 + 60000 * 62738 / 140000.
  EXPECT_EQ(plan.p[1].y, -32768);
  EXPECT_EQ(plan.p[1].x, int(-30000 + 60000.0 * 62738 / 140000));
}

}  // namespace
}  // namespace orv
