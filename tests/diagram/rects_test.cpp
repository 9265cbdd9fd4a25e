/*
 * Checks the rectangle helpers on Rect16 values given as left, top, right, bottom, where
 * normalizing can put the larger y either on top or at the bottom.
 */
#include <gtest/gtest.h>

#include "diagram/rects.h"

namespace orv {
namespace {

TEST(Rects, UnionIsTakenWithYUp) {
  Rect16 a{0, 100, 50, 0};
  Rect16 b{-10, 50, 30, -20};
  EXPECT_EQ(UnionRect(a, b), (Rect16{-10, 100, 50, -20}));
  EXPECT_EQ(UnionRect(Rect16{}, b), b);
  // Only the first rectangle counts as empty; an empty second one still
  // pulls the union to the origin.
  EXPECT_EQ(UnionRect(Rect16{10, -10, 20, -20}, Rect16{}), (Rect16{0, 0, 20, -20}));
  EXPECT_EQ(UniteRects(Rect16{10, -10, 20, -20}, Rect16{}), (Rect16{10, -10, 20, -20}));
  EXPECT_EQ(UniteRects(Rect16{}, b), b);
}

TEST(Rects, NormalizeFromPointsInflate) {
  EXPECT_EQ(NormalizeRect(Rect16{50, -20, 10, 30}, true), (Rect16{10, 30, 50, -20}));
  EXPECT_EQ(NormalizeRect(Rect16{50, 30, 10, -20}, false), (Rect16{10, -20, 50, 30}));
  EXPECT_EQ(RectFromPoints(30, 5, 10, 25), (Rect16{10, 5, 30, 25}));
  // With y up, growing raises the top and lowers the bottom, so -100 becomes -172. A fractional
  // amount of 2.7 moves each side by 2.
  EXPECT_EQ(InflateRect16(Rect16{0, 0, 100, -100}, 72, 72), (Rect16{-72, 72, 172, -172}));
  EXPECT_EQ(InflateRect16(Rect16{0, 0, 100, -100}, 2.7, 2.7), (Rect16{-2, 2, 102, -102}));
  EXPECT_TRUE(IsRectEmpty(Rect16{}));
  EXPECT_FALSE(IsRectEmpty(Rect16{0, 0, 0, 1}));
}

TEST(Rects, IntersectionNeedsACommonPixel) {
  EXPECT_TRUE(RectsIntersect(Rect16{0, 0, 10, 10}, Rect16{9, 9, 20, 20}));
  // Right and bottom are exclusive: x = 10 belongs to the second rectangle but not the first, so
  // touching sides do not count.
  EXPECT_FALSE(RectsIntersect(Rect16{0, 0, 10, 10}, Rect16{10, 0, 20, 10}));
  EXPECT_TRUE(RectsIntersect(Rect16{10, 10, 0, 0}, Rect16{5, 5, 6, 6}));
}

}  // namespace
}  // namespace orv
