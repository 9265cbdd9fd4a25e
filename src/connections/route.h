// Route planning for connections: from the two end rectangles and the
// connection's settings, which of the 23 route shapes is taken, its vertices,
// its rounded corners and the box it covers. Pure arithmetic: no device
// context, no Qt, no allocation. DrawConnection draws what this plans.
#pragma once

#include <cstdint>

#include "diagram/records.h"

namespace orv {

// The route shapes. The first letter is the side the line leaves the first
// end by, the second the side it enters the second end by (Right, Left, Top,
// Bottom); the digit tells the variants of one pair apart.
enum class RouteKind : u8 {
  None = 0,
  RT1, RT2, RL1, RL2, RR, RB,
  LT1, LT2, LL, LR1, LR2, LB,
  TT, TL, TR, TB,
  BT, BL1, BL2, BR1, BR2, BB1, BB2,
};
inline constexpr int kRouteKindCount = 24;  // None included

// "RT1", "BB2"...; "" for None.
const char* RouteName(RouteKind kind);

// The side of an object on which a line ends, as handed to the end pictures.
enum : int {
  kSideBottom = 0,
  kSideTop = 1,
  kSideLeft = 2,
  kSideRight = 3,
};

// Edge codes of fromEdge and toEdge.
enum : i16 {
  kEdgeAuto = 0,
  kEdgeLeft = 1,
  kEdgeTop = 2,
  kEdgeRight = 3,
  kEdgeBottom = 4,
};

// True when the two ends are drawn the other way round: the to-object's top
// lies higher on the page than the from-object's.
inline bool EndsExchanged(const Rect16& fromRect, const Rect16& toRect) {
  return toRect.top > fromRect.top;
}

// Extension distance in twips from `extend` already converted from pixels to
// twips (its x value), and the view divisor (1 at 100 %, 2 at 50 %).
int ExtensionDistance(std::int32_t extendTwips, int divisor);

// Nominal corner radius in twips for a `rounding` setting.
int NominalRadius(i16 rounding, int divisor);

// Everything the planner needs. The first end is the object drawn with the
// record's from-settings (after the ends were ordered).
struct RouteInput {
  Rect16 first{};   // pictureRect of the first end object
  Rect16 second{};  // pictureRect of the second end object
  i16 routing = kRoutingAutomatic;
  i16 fromPoint = 5, fromEdge = 0;
  i16 toPoint = 5, toEdge = 0;
  i16 rounding = 0;
  i16 direct = 0;
  // Connector picture sizes converted to twips (x and the size of y), by
  // which the routing rectangles are widened.
  std::int32_t fromDx = 0, fromDy = 0;
  std::int32_t toDx = 0, toDy = 0;
  std::int32_t extension = 0;  // E, twips
  int divisor = 1;             // view divisor
};

struct RoutePoint {
  std::int32_t x = 0, y = 0;
  bool operator==(const RoutePoint&) const = default;
};

// One corner of a rounded route: the line stops at `before`, a quarter
// circle of `radius` around `centre` runs to `after`, and the line goes on
// from there. With radius 0 the corner is square (before == after == the
// vertex) and no arc is drawn.
struct RouteCorner {
  RoutePoint before, after, centre;
  std::int32_t radius = 0;
  // True when the quarter circle runs counter-clockwise from `before` to
  // `after` with y growing upwards.
  bool counterClockwise = false;
};

inline constexpr int kMaxRouteVertices = 6;

struct RoutePlan {
  RouteKind kind = RouteKind::None;  // None: nothing is drawn
  bool direct = false;               // one straight line from P0 to Pn
  int startSide = kSideBottom;       // side code at P0 (first end)
  int endSide = kSideTop;            // side code at Pn (second end)
  int count = 0;                     // number of vertices P0..Pn
  RoutePoint p[kMaxRouteVertices];   // vertices, truncated, in 16-bit range
  int cornerCount = 0;               // count - 2 without direct, else 0
  RouteCorner corners[kMaxRouteVertices - 2];
  // Smallest rectangle holding the drawn vertices (P0 and Pn only with
  // direct), left <= right, top >= bottom.
  Rect16 box{};

  const RoutePoint& First() const { return p[0]; }
  const RoutePoint& Last() const { return p[count - 1]; }
};

// Chooses the route and computes its vertices, corners and box. Coordinates
// are computed in double precision and truncated toward zero; a vertex
// beyond the 16-bit coordinate range is clamped to it (a straight
// "Connect Directly" line is cut at the range instead, keeping its slope),
// so nothing stored or drawn ever wraps.
void PlanRoute(const RouteInput& in, RoutePlan& out);

// A rectangle from wider values, each clamped to the 16-bit range.
Rect16 ClampedRect(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom);

}  // namespace orv
