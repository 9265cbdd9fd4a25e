/*
 * Combines, moves, compares and cuts 16-bit rectangles without keeping any state. Two vertical
 * conventions meet here: the unions, InflateRect16 and ExtentOfRecords take top as the larger
 * value, while RectFromPoints and SubtractRect take it as the smaller. Nothing in a Rect16 tells
 * which one applies, so the caller must pass the matching kind.
 */
#include "diagram/rects.h"

#include <algorithm>

namespace orv {

// Only four zeros count as empty; a rectangle of no area elsewhere, such as 5, 5, 5, 5, does not.
bool IsRectEmpty(const Rect16& r) {
  return r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0;
}

Rect16 UnionRect(const Rect16& a, const Rect16& b) {
  if (IsRectEmpty(a)) return b;
  return Rect16{std::min(a.left, b.left), std::max(a.top, b.top), std::max(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

Rect16 UniteRects(const Rect16& a, const Rect16& b) {
  // UnionRect tests only its first argument. Without this check, 2, 9, 6, 4 united with an empty b
  // would stretch to the origin: 0, 9, 6, 0.
  if (IsRectEmpty(b)) return a;
  return UnionRect(a, b);
}

Rect16 RectFromPoints(int px, int py, int qx, int qy) {
  return Rect16{ClampI16(std::min(px, qx)), ClampI16(std::min(py, qy)), ClampI16(std::max(px, qx)),
                ClampI16(std::max(py, qy))};
}

Rect16 InflateRect16(const Rect16& r, double dx, double dy) {
  return Rect16{ClampI16(r.left - dx), ClampI16(r.top + dy), ClampI16(r.right + dx), ClampI16(r.bottom - dy)};
}

// The casts wrap at 16 bits instead of stopping at the limit.
Rect16 OffsetRect16(const Rect16& r, int dx, int dy) {
  return Rect16{static_cast<i16>(r.left + dx), static_cast<i16>(r.top + dy), static_cast<i16>(r.right + dx),
                static_cast<i16>(r.bottom + dy)};
}

Rect16 ExtentOfRecords(const std::vector<ObjectRecord>& objects, const std::vector<ShapeRecord>& shapes) {
  // Each side starts at the far end of its range, so the first rectangle replaces all four.
  Rect16 e{32767, -32768, -32768, 32767};
  auto extend = [&e](const Rect16& r) {
    e.left = std::min(e.left, r.left);
    e.top = std::max(e.top, r.top);
    e.right = std::max(e.right, r.right);
    e.bottom = std::min(e.bottom, r.bottom);
  };
  for (const ObjectRecord& o : objects) extend(o.pictureRect);
  for (const ShapeRecord& s : shapes) extend(s.rect);
  return e;
}

bool RectsIntersect(const Rect16& a, const Rect16& b) {
  Rect16 x = NormalizeRect(a, false), y = NormalizeRect(b, false);
  // The strict comparisons mean that rectangles which only touch along an edge do not intersect.
  return std::max(x.left, y.left) < std::min(x.right, y.right) &&
         std::max(x.top, y.top) < std::min(x.bottom, y.bottom);
}

std::vector<Rect16> SubtractRect(const std::vector<Rect16>& pieces, const Rect16& cut) {
  std::vector<Rect16> out;
  for (const Rect16& p : pieces) {
    if (cut.right <= p.left || cut.left >= p.right || cut.bottom <= p.top || cut.top >= p.bottom) {
      out.push_back(p);
      continue;
    }
    // Rows shared by piece and cut. Cutting 3, 3, 6, 6 from 0, 0, 10, 10 leaves 0, 0, 10, 3 and 0,
    // 6, 10, 10, then 0, 3, 3, 6 and 6, 3, 10, 6, with no overlap.
    const i16 top = std::max(p.top, cut.top), bottom = std::min(p.bottom, cut.bottom);
    if (p.top < top) out.push_back(Rect16{p.left, p.top, p.right, top});
    if (bottom < p.bottom) out.push_back(Rect16{p.left, bottom, p.right, p.bottom});
    if (p.left < cut.left) out.push_back(Rect16{p.left, top, cut.left, bottom});
    if (cut.right < p.right) out.push_back(Rect16{cut.right, top, p.right, bottom});
  }
  return out;
}

}  // namespace orv
