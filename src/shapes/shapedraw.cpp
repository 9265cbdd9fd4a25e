/*
 * Draws one shape's outline in twips with y growing upwards, so the top of a rectangle is its
 * larger y. The outer figure is drawn first; a double-lined rectangle then gets a second frame
 * through the same corner drawing, moved inwards. The pen and brush found selected on entry are
 * selected again by the end.
 */
#include "shapes/shapedraw.h"

#include "platform/dc.h"

namespace orv {

namespace {

constexpr ColorRef kBlack = Rgb(0, 0, 0);

// Square, round or shadowed corners of a rectangle.
void DrawCorners(Dc& dc, i16 corners, int l, int t, int r, int b) {
  switch (corners) {
    case kCornersSquare:
      dc.Rectangle(l, t, r, b);
      break;
    case kCornersRound:
      dc.RoundRect(l, t, r, b, 120, 120);
      break;
    case kCornersShadow: {
      // The face stops 100 short of the right and bottom edges, and two black strips fill that
      // band, each starting 100 in from the far end to offset the shadow. For l 0, t 1000, r 1000,
      // b 0 the face ends at x 900 and y 100.
      dc.Rectangle(l, t, r - 100, b + 100);
      LogBrush previous = dc.SelectBrush(GetStockBrush(BLACK_BRUSH));
      dc.Rectangle(r - 100, t - 100, r, b);
      dc.Rectangle(l + 100, b + 100, r, b);
      dc.SelectBrush(previous);
      break;
    }
    default:
      break;
  }
}

int OuterWidth(i16 w) { return w == kOuterThick ? 60 : w == kOuterMedium ? 30 : 1; }
int InnerWidth(i16 w) { return w == kInnerThick ? 60 : w == kInnerMedium ? 30 : 1; }

}  // namespace

void DrawShape(const DrawContext& ctx, const ShapeRecord& shape) { DrawShape(ctx.dc, shape); }

void DrawShape(Dc& dc, const ShapeRecord& shape) {
  int l = shape.rect.left, t = shape.rect.top, r = shape.rect.right, b = shape.rect.bottom;
  const int mx = (l + r) / 2, my = (t + b) / 2;

  LogBrush previousBrush = dc.SelectBrush(GetStockBrush(NULL_BRUSH));
  const int w1 = OuterWidth(shape.outerWidth);
  LogPen previousPen =
      dc.SelectPen(CreatePen(shape.outerStyle == kOuterDot ? PS_DOT : PS_SOLID, w1, kBlack));

  switch (shape.shapeKind) {
    case kShapeRectangle:
      DrawCorners(dc, shape.corners, l, t, r, b);
      break;
    case kShapeEllipse:
      dc.Ellipse(l, t, r, b);
      break;
    case kShapeDiamond: {
      Point p[] = {{mx, t}, {r, my}, {mx, b}, {l, my}};
      dc.Polygon(p, 4);
      break;
    }
    case kShapeHexagon: {
      int q = (r - l) / 4;
      Point p[] = {{l, my}, {l + q, t}, {r - q, t}, {r, my}, {r - q, b}, {l + q, b}};
      dc.Polygon(p, 6);
      break;
    }
    case kShapeOctagon: {
      // With y upwards b - t is negative, and so is v: t 800 and b 0 give v -200, putting the side
      // corners at t + v = 600 and b - v = 200.
      int q = (r - l) / 4, v = (b - t) / 4;
      Point p[] = {{l, t + v}, {l + q, t}, {r - q, t}, {r, t + v},
                   {r, b - v}, {r - q, b}, {l + q, b}, {l, b - v}};
      dc.Polygon(p, 8);
      break;
    }
    case kShapeTriangleUp: {
      Point p[] = {{mx, t}, {r, b}, {l, b}};
      dc.Polygon(p, 3);
      break;
    }
    case kShapeTriangleDown: {
      Point p[] = {{mx, b}, {r, t}, {l, t}};
      dc.Polygon(p, 3);
      break;
    }
    case kShapeTriangleLeft: {
      Point p[] = {{l, my}, {r, t}, {r, b}};
      dc.Polygon(p, 3);
      break;
    }
    case kShapeTriangleRight: {
      Point p[] = {{r, my}, {l, t}, {l, b}};
      dc.Polygon(p, 3);
      break;
    }
    default:
      break;
  }
  dc.SelectPen(previousPen);

  if (shape.frameLines == kFrameDouble) {
    // Each side moves in by the outer width plus 30, then by the inner width: a thick outer and a
    // medium inner pen give 60 + 30 + 30 = 120.
    int d = w1 + 30;
    l += d;
    b += d;
    t -= d;
    r -= d;
    const int w2 = InnerWidth(shape.innerWidth);
    LogPen inner = CreatePen(shape.innerStyle == kInnerDot ? PS_DOT : PS_SOLID, w2, kBlack);
    l += w2;
    b += w2;
    t -= w2;
    r -= w2;
    previousPen = dc.SelectPen(inner);
    if (shape.shapeKind == kShapeRectangle) DrawCorners(dc, shape.corners, l, t, r, b);
    dc.SelectPen(previousPen);
  }
  dc.SelectBrush(previousBrush);
}

}  // namespace orv
