/*
 * Turns two end rectangles and a connection's settings into a path of horizontal and vertical
 * legs, or into one straight line. PlanRoute drives the work: MakeGeometry widens the rectangles
 * and places the attachment points, AutomaticChoice or CustomChoice picks a shape, and
 * RouteVertices lists its points in double precision. These are then clamped, truncated and given
 * rounded corners by MakeCorner, or reduced to their two ends and cut by ClipToRange. Throughout,
 * y grows upwards, so a rectangle's top is its larger y.
 */
#include "connections/route.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace orv {
namespace {

constexpr double kCoordMin = -32768.0;
constexpr double kCoordMax = 32767.0;

// Indexed by the RouteKind value, so the order must follow the enum. RouteVertices also takes the
// start and end sides from the first two letters.
const char* const kRouteNames[kRouteKindCount] = {
    "",    "RT1", "RT2", "RL1", "RL2", "RR", "RB",  "LT1", "LT2", "LL",  "LR1", "LR2",
    "LB",  "TT",  "TL",  "TR",  "TB",  "BT", "BL1", "BL2", "BR1", "BR2", "BB1", "BB2",
};

// Clamping comes before the cast because converting a double that does not fit the integer type is
// undefined. 40000.7 gives 32767 and -3.9 gives -3.
std::int32_t Truncated(double v) {
  return static_cast<std::int32_t>(std::trunc(std::clamp(v, kCoordMin, kCoordMax)));
}

// An edge code as the custom choice reads it: 0 is Auto, 1 to 3 name their
// side and every other value counts as Bottom.
i16 EdgeClass(i16 edge) {
  if (edge == kEdgeAuto || edge == kEdgeLeft || edge == kEdgeTop || edge == kEdgeRight) return edge;
  return kEdgeBottom;
}

// The routing rectangles, attachment coordinates and auxiliary lines of one
// route, all in double precision.
struct Geometry {
  double fl, ft, fr, fb;  // F
  double tl, tt, tr, tb;  // T
  double fo, to;
  double fx, fy, tx, ty;
  double e;
  // With a positive e, xR, xL, yB and yT lie e outside both rectangles, so a leg along them clears
  // both ends. Right sides of 1000 and 2500 with e 150 put xR at 2650.
  double xR() const { return std::max(fr, tr) + e; }
  double xL() const { return std::min(fl, tl) - e; }
  double yB() const { return std::min(fb, tb) - e; }
  double yT() const { return std::max(ft, tt) + e; }
  double yM() const { return (fb + tt) / 2; }
  double xM() const { return (fr + tl) / 2; }
  double xN() const { return (fl + tr) / 2; }
  double yJ() const { return std::min(fb, (tt + fy) / 2); }
};

Geometry MakeGeometry(const RouteInput& in) {
  Geometry g;
  // Attachment offsets: a tenth of the object's width per point away from 5.
  const std::int64_t w1 = std::int64_t(in.first.right) - in.first.left;
  const std::int64_t w2 = std::int64_t(in.second.right) - in.second.left;
  // The integer division truncates toward zero, and the offset uses the width before widening. A
  // width of 1005 gives 2 * 1005 / 10 = 201 for point 7 and -100 for point 4.
  g.fo = double((std::int64_t(in.fromPoint) - 5) * w1 / 10);
  g.to = double((std::int64_t(in.toPoint) - 5) * w2 / 10);

  g.fl = double(in.first.left) - in.fromDx;
  g.ft = double(in.first.top) + in.fromDy;
  g.fr = double(in.first.right) + in.fromDx;
  g.fb = double(in.first.bottom) - in.fromDy;
  g.tl = double(in.second.left) - in.toDx;
  g.tt = double(in.second.top) + in.toDy;
  g.tr = double(in.second.right) + in.toDx;
  g.tb = double(in.second.bottom) - in.toDy;

  g.fx = (g.fl + g.fr) / 2 + g.fo;
  g.fy = (g.ft + g.fb) / 2 + g.fo;
  g.tx = (g.tl + g.tr) / 2 + g.to;
  g.ty = (g.tt + g.tb) / 2 + g.to;
  g.e = double(in.extension);
  return g;
}

// Returns the first shape whose test holds, so the order of the tests matters. Take F from (0, 0)
// to (1000, -500) and T from (2000, -400) to (3000, -900): F's bottom is not above T's top, F
// starts further left, its middle height -250 is above -400 and tx 2500 is past 1000, so RT1 is
// taken. With T's top at -200 the height test fails and RL1 follows.
RouteKind AutomaticChoice(const Geometry& g) {
  const double fyi = std::trunc(g.fy);
  if (g.fb > g.tt) return RouteKind::BT;
  if (g.fl + g.fo < g.tl + g.to) {
    if (fyi > g.tt && g.tx > g.fr) return RouteKind::RT1;
    if (g.tl > g.fr) return RouteKind::RL1;
    if (fyi > g.tt) return RouteKind::RR;
    return RouteKind::TT;
  }
  if (fyi > g.tt && g.fl > g.tx) return RouteKind::LT1;
  if (g.tr < g.fl) return RouteKind::LR1;
  if (fyi > g.tt) return RouteKind::LL;
  return RouteKind::TT;
}

RouteKind CustomChoice(const Geometry& g, i16 fromEdge, i16 toEdge) {
  const i16 from = EdgeClass(fromEdge);
  const i16 to = EdgeClass(toEdge);
  // One automatic edge is enough to give no route, and PlanRoute then leaves the plan empty.
  if (from == kEdgeAuto || to == kEdgeAuto) return RouteKind::None;
  switch (from) {
    case kEdgeLeft:
      switch (to) {
        case kEdgeLeft: return RouteKind::LL;
        // LT1 and LR1 need F wholly to the right of T. If the two overlap or touch in x, the
        // variants that go round the outside are used.
        case kEdgeTop: return g.fl > g.tr ? RouteKind::LT1 : RouteKind::LT2;
        case kEdgeRight: return g.fl > g.tr ? RouteKind::LR1 : RouteKind::LR2;
        default: return RouteKind::LB;
      }
    case kEdgeTop:
      switch (to) {
        case kEdgeLeft: return RouteKind::TL;
        case kEdgeTop: return RouteKind::TT;
        case kEdgeRight: return RouteKind::TR;
        default: return RouteKind::TB;
      }
    case kEdgeRight:
      switch (to) {
        // Touching rectangles differ between this case and the next: with fr and tl both 1000,
        // right to left takes the detour RL2, while right to top still takes RT1.
        case kEdgeLeft: return g.fr < g.tl ? RouteKind::RL1 : RouteKind::RL2;
        case kEdgeTop: return g.fr <= g.tl ? RouteKind::RT1 : RouteKind::RT2;
        case kEdgeRight: return RouteKind::RR;
        default: return RouteKind::RB;
      }
    default:
      switch (to) {
        case kEdgeLeft: return g.tl > g.fx ? RouteKind::BL1 : RouteKind::BL2;
        case kEdgeTop: return RouteKind::BT;
        case kEdgeRight: return g.tr < g.fx ? RouteKind::BR1 : RouteKind::BR2;
        // When fx lies strictly between T's sides, a straight drop could run into T, so BB2 passes
        // it on the right. Otherwise BB1 goes straight down beside it.
        default: return (g.tl < g.fx && g.fx < g.tr) ? RouteKind::BB2 : RouteKind::BB1;
      }
  }
}

struct RealPoint {
  double x, y;
};

// The vertices of a route in double precision; returns their number.
int RouteVertices(RouteKind kind, const Geometry& g, RealPoint* v, int& startSide, int& endSide) {
  int n = 0;
  // Appends without a bounds check, so v needs room for kMaxRouteVertices points; RL2, LR2, TB and
  // BB2 use all six. Successive points must share an x or a y, because MakeCorner relies on it.
  auto add = [&](double x, double y) { v[n++] = RealPoint{x, y}; };
  switch (kind) {
    case RouteKind::RT1:
      add(g.fr, g.fy), add(g.tx, g.fy), add(g.tx, g.tt);
      break;
    case RouteKind::RT2:
      add(g.fr, g.fy), add(g.fr + g.e, g.fy), add(g.fr + g.e, g.yM()), add(g.tx, g.yM()),
          add(g.tx, g.tt);
      break;
    case RouteKind::RL1:
      add(g.fr, g.fy), add(g.xM(), g.fy), add(g.xM(), g.ty), add(g.tl, g.ty);
      break;
    case RouteKind::RL2:
      // Steps out of F by e, passes below both rectangles at yB and comes up e to the left of T,
      // so the last leg still enters T's left side from outside.
      add(g.fr, g.fy), add(g.fr + g.e, g.fy), add(g.fr + g.e, g.yB()), add(g.tl - g.e, g.yB()),
          add(g.tl - g.e, g.ty), add(g.tl, g.ty);
      break;
    case RouteKind::RR:
      add(g.fr, g.fy), add(g.xR(), g.fy), add(g.xR(), g.ty), add(g.tr, g.ty);
      break;
    case RouteKind::RB:
      add(g.fr, g.fy), add(g.xR(), g.fy), add(g.xR(), g.yB()), add(g.tx, g.yB()), add(g.tx, g.tb);
      break;
    case RouteKind::LT1:
      add(g.fl, g.fy), add(g.tx, g.fy), add(g.tx, g.tt);
      break;
    case RouteKind::LT2:
      add(g.fl, g.fy), add(g.xL(), g.fy), add(g.xL(), g.yJ()), add(g.tx, g.yJ()), add(g.tx, g.tt);
      break;
    case RouteKind::LL:
      add(g.fl, g.fy), add(g.xL(), g.fy), add(g.xL(), g.ty), add(g.tl, g.ty);
      break;
    case RouteKind::LR1:
      add(g.fl, g.fy), add(g.xN(), g.fy), add(g.xN(), g.ty), add(g.tr, g.ty);
      break;
    case RouteKind::LR2:
      add(g.fl, g.fy), add(g.xL(), g.fy), add(g.xL(), g.yB()), add(g.tr + g.e, g.yB()),
          add(g.tr + g.e, g.ty), add(g.tr, g.ty);
      break;
    case RouteKind::LB:
      add(g.fl, g.fy), add(g.xL(), g.fy), add(g.xL(), g.yB()), add(g.tx, g.yB()), add(g.tx, g.tb);
      break;
    case RouteKind::TT:
      add(g.fx, g.ft), add(g.fx, g.yT()), add(g.tx, g.yT()), add(g.tx, g.tt);
      break;
    case RouteKind::TL:
      add(g.fx, g.ft), add(g.fx, g.ft + g.e), add(g.xL(), g.ft + g.e), add(g.xL(), g.ty),
          add(g.tl, g.ty);
      break;
    case RouteKind::TR:
      add(g.fx, g.ft), add(g.fx, g.ft + g.e), add(g.xR(), g.ft + g.e), add(g.xR(), g.ty),
          add(g.tr, g.ty);
      break;
    case RouteKind::TB:
      add(g.fx, g.ft), add(g.fx, g.ft + g.e), add(g.xR(), g.ft + g.e), add(g.xR(), g.tb - g.e),
          add(g.tx, g.tb - g.e), add(g.tx, g.tb);
      break;
    case RouteKind::BT:
      add(g.fx, g.fb), add(g.fx, g.yM()), add(g.tx, g.yM()), add(g.tx, g.tt);
      break;
    case RouteKind::BL1:
      add(g.fx, g.fb), add(g.fx, g.ty), add(g.tl, g.ty);
      break;
    case RouteKind::BL2:
      add(g.fx, g.fb), add(g.fx, g.yM()), add(g.xL(), g.yM()), add(g.xL(), g.ty), add(g.tl, g.ty);
      break;
    case RouteKind::BR1:
      add(g.fx, g.fb), add(g.fx, g.ty), add(g.tr, g.ty);
      break;
    case RouteKind::BR2:
      add(g.fx, g.fb), add(g.fx, g.yM()), add(g.xR(), g.yM()), add(g.xR(), g.ty), add(g.tr, g.ty);
      break;
    case RouteKind::BB1:
      add(g.fx, g.fb), add(g.fx, g.tb - g.e), add(g.tx, g.tb - g.e), add(g.tx, g.tb);
      break;
    case RouteKind::BB2:
      add(g.fx, g.fb), add(g.fx, g.yM()), add(g.tr + g.e, g.yM()), add(g.tr + g.e, g.tb - g.e),
          add(g.tx, g.tb - g.e), add(g.tx, g.tb);
      break;
    case RouteKind::None:
      break;
  }

  // Sides from the route's name: its first letter for the start, its second
  // for the end.
  const char* name = RouteName(kind);
  auto side = [](char c) {
    switch (c) {
      case 'R': return int(kSideRight);
      case 'L': return int(kSideLeft);
      case 'T': return int(kSideTop);
      default: return int(kSideBottom);
    }
  };
  if (n > 0) {
    startSide = side(name[0]);
    endSide = side(name[1]);
  }
  return n;
}

// Cuts the segment a-b to the 16-bit coordinate square. Returns false when
// no part of it lies inside.
bool ClipToRange(RealPoint& a, RealPoint& b) {
  // Liang-Barsky clipping: points of the segment are a + t * (b - a), and t0 to t1 is the stretch
  // still inside. From (0, 0) to (65534, 100) the right border gives t = 32767 / 65534 = 0.5, so b
  // becomes (32767, 50).
  double t0 = 0, t1 = 1;
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x - kCoordMin, kCoordMax - a.x, a.y - kCoordMin, kCoordMax - a.y};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double r = q[i] / p[i];
    // A negative p means the line enters across this border, which can raise t0; a positive one
    // means it leaves, which can lower t1. If the two would cross, nothing is inside.
    if (p[i] < 0) {
      if (r > t1) return false;
      t0 = std::max(t0, r);
    } else {
      if (r < t0) return false;
      t1 = std::min(t1, r);
    }
  }
  // a is overwritten first, so b has to be computed from the saved start.
  const RealPoint a0 = a;
  a = RealPoint{a0.x + t0 * dx, a0.y + t0 * dy};
  b = RealPoint{a0.x + t1 * dx, a0.y + t1 * dy};
  return true;
}

int Sign(std::int64_t v) { return (v > 0) - (v < 0); }

RouteCorner MakeCorner(const RoutePoint& a, const RoutePoint& b, const RoutePoint& c, int g) {
  // The legs are horizontal or vertical, so their length is |dx| + |dy|.
  const std::int64_t inLen = std::llabs(std::int64_t(b.x) - a.x) + std::llabs(std::int64_t(b.y) - a.y);
  const std::int64_t outLen = std::llabs(std::int64_t(c.x) - b.x) + std::llabs(std::int64_t(c.y) - b.y);
  // The radius may not exceed either leg, or the arc would begin or end off the path. A nominal
  // 100 with legs of 300 and 80 gives 80, and a leg of length zero gives a square corner.
  const std::int32_t h = std::int32_t(std::max<std::int64_t>(0, std::min<std::int64_t>({g, inLen, outLen})));
  RouteCorner k;
  k.radius = h;
  const int uix = Sign(std::int64_t(b.x) - a.x), uiy = Sign(std::int64_t(b.y) - a.y);
  const int uox = Sign(std::int64_t(c.x) - b.x), uoy = Sign(std::int64_t(c.y) - b.y);
  // For (0, 0), (300, 0), (300, -80) and radius 80, before is (220, 0), after (300, -80) and
  // centre (220, -80). The cross product is -1, so this arc runs clockwise.
  k.before = RoutePoint{b.x - h * uix, b.y - h * uiy};
  k.after = RoutePoint{b.x + h * uox, b.y + h * uoy};
  k.centre = RoutePoint{k.before.x + h * uox, k.before.y + h * uoy};
  // From the centre, `before` lies opposite the outgoing direction and
  // `after` along the incoming one; the turn from one to the other is
  // counter-clockwise when their cross product is positive.
  k.counterClockwise = (-uox) * uiy - (-uoy) * uix > 0;
  return k;
}

}  // namespace

const char* RouteName(RouteKind kind) {
  const int i = int(kind);
  return i >= 0 && i < kRouteKindCount ? kRouteNames[i] : "";
}

int ExtensionDistance(std::int32_t extendTwips, int divisor) {
  // Fractions are dropped: 300 twips give 150 at divisor 1 and 75 at divisor 2. The divisor must
  // not be zero.
  return int(extendTwips / (2 * std::int32_t(divisor)));
}

int NominalRadius(i16 rounding, int divisor) {
  if (rounding <= 0) return 0;
  // A rounding of 3 gives 216 at divisor 1 and 108 at divisor 2.
  return int(std::int32_t(rounding) * 144 / divisor) / 2;
}

void PlanRoute(const RouteInput& in, RoutePlan& out) {
  // Clears whatever a reused plan held. If no shape is chosen, count stays 0 and Last() must not
  // be called, since it would index p[-1].
  out = RoutePlan{};
  const Geometry g = MakeGeometry(in);
  const RouteKind kind = in.routing == kRoutingAutomatic ? AutomaticChoice(g)
                                                         : CustomChoice(g, in.fromEdge, in.toEdge);
  if (kind == RouteKind::None) return;

  RealPoint v[kMaxRouteVertices];
  const int n = RouteVertices(kind, g, v, out.startSide, out.endSide);
  out.kind = kind;
  out.direct = in.direct != 0;

  if (out.direct) {
    RealPoint a = v[0], b = v[n - 1];
    if (!ClipToRange(a, b)) {
      a = v[0];
      b = v[n - 1];
    }
    out.count = 2;
    out.p[0] = RoutePoint{Truncated(a.x), Truncated(a.y)};
    out.p[1] = RoutePoint{Truncated(b.x), Truncated(b.y)};
  } else {
    out.count = n;
    // Clamping treats x and y separately, so vertices that share a coordinate still share it and
    // the legs stay horizontal or vertical. Building the corners from out.p makes the arcs meet
    // these final legs.
    for (int i = 0; i < n; ++i) out.p[i] = RoutePoint{Truncated(v[i].x), Truncated(v[i].y)};
    const int radius = NominalRadius(in.rounding, in.divisor);
    out.cornerCount = n - 2;
    for (int k = 1; k + 1 < n; ++k) out.corners[k - 1] = MakeCorner(out.p[k - 1], out.p[k], out.p[k + 1], radius);
  }

  // The arcs stay within the span of their legs, so the vertices alone bound the path. Line
  // thickness is not included.
  std::int32_t left = out.p[0].x, right = left, top = out.p[0].y, bottom = top;
  for (int i = 1; i < out.count; ++i) {
    left = std::min(left, out.p[i].x);
    right = std::max(right, out.p[i].x);
    top = std::max(top, out.p[i].y);
    bottom = std::min(bottom, out.p[i].y);
  }
  out.box = ClampedRect(left, top, right, bottom);
}

Rect16 ClampedRect(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) {
  return Rect16{ClampI16(left), ClampI16(top), ClampI16(right), ClampI16(bottom)};
}

}  // namespace orv
