// Rectangle operations on the four 16-bit values (left, top, right, bottom)
// of page and device rectangles.
#pragma once

#include <utility>
#include <vector>

#include "diagram/records.h"

namespace orv {

// True when all four values are zero (the empty rectangle).
bool IsRectEmpty(const Rect16& r);

// Union in page coordinates (y up): smaller left and bottom, larger top and
// right. When `a` is empty the result is `b`. Used to grow rcUpdate.
Rect16 UnionRect(const Rect16& a, const Rect16& b);

// Union where an empty rectangle on either side gives the other one (text
// boxes, connection boxes).
Rect16 UniteRects(const Rect16& a, const Rect16& b);

// Orders left <= right, and top >= bottom when yUp (page coordinates), top
// <= bottom otherwise (device coordinates).
// Inline: redraws normalise the box of every record on the page.
inline Rect16 NormalizeRect(const Rect16& r, bool yUp) {
  Rect16 out = r;
  if (out.left > out.right) std::swap(out.left, out.right);
  if (yUp ? out.top < out.bottom : out.top > out.bottom) std::swap(out.top, out.bottom);
  return out;
}

// The device rectangle spanned by two points: left <= right, top <= bottom.
Rect16 RectFromPoints(int px, int py, int qx, int qy);

// Grows a page rectangle: left - dx, top + dy, right + dx, bottom - dy,
// truncated to integers.
Rect16 InflateRect16(const Rect16& r, double dx, double dy);

// Moves a rectangle by (dx, dy), each value kept to 16 bits as stored.
Rect16 OffsetRect16(const Rect16& r, int dx, int dy);

// The page rectangle (y up) holding the pictures of `objects` and the
// `shapes`; right < left when there are none.
Rect16 ExtentOfRecords(const std::vector<ObjectRecord>& objects, const std::vector<ShapeRecord>& shapes);

// True when two rectangles share an area; either may have its corners in
// any order, so page (y up) and device rectangles both work.
bool RectsIntersect(const Rect16& a, const Rect16& b);

// What of the device rectangles `pieces` (right and bottom exclusive) lies
// outside `cut`: each piece cut into the bands above and below it and the
// parts left and right of it between them.
std::vector<Rect16> SubtractRect(const std::vector<Rect16>& pieces, const Rect16& cut);

}  // namespace orv
