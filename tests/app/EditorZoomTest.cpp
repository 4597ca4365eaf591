// Zoom steps and their bounds: an offset in points from the chosen font's size that never
// leaves the reachable sizes, and that reaches them from a font outside them too.
#include <gtest/gtest.h>

#include <climits>

#include "app/EditorZoom.h"

namespace {

TEST(EditorZoom, StepsStopAtTheBounds) {
  struct Case {
    double base;
    int offset;
    int direction;
    int want;
  };
  const Case cases[] = {
      {9, 0, 1, 1},
      {9, 0, -1, -1},
      {9, 3, -1, 2},
      {9, 0, 0, 0},
      // 4 and 72 points are reached, and not passed.
      {9, -5, -1, -5},
      {9, -4, -1, -5},
      {9, 63, 1, 63},
      {9, 62, 1, 63},
      // A stored offset past a bound steps from the bound.
      {9, 200, -1, 62},
      {9, -200, 1, -4},
      // A chosen font beyond the bounds: no jump back inside, one point at a time.
      {100, 0, 1, 0},
      {100, 0, -1, -1},
      {2, 0, -1, 0},
      {2, 0, 1, 1},
      // Fractional points (a font given in pixels): the bound itself may be out of reach.
      {9.75, 62, 1, 62},
      {9.75, -5, -1, -5},
      {9.75, -6, 1, -4},
  };
  for (const Case& c : cases)
    EXPECT_EQ(EditorZoom::Step(c.base, c.offset, c.direction), c.want)
        << "base " << c.base << " offset " << c.offset << " direction " << c.direction;
}

TEST(EditorZoom, StoredOffsetsAreBroughtWithinBounds) {
  const std::tuple<double, int, int, double> cases[] = {
      // base, stored offset, offset used, size shown
      {9, 0, 0, 9},
      {9, 5, 5, 14},
      {9, 63, 63, 72},
      {9, 64, 63, 72},
      {9, INT_MAX, 63, 72},
      {9, INT_MIN, -5, 4},
      {12, -8, -8, 4},
      {100, 5, 0, 100},
      {100, -96, -96, 4},
      {100, -97, -96, 4},
      // No size to zoom from: nothing to add.
      {0, 5, 0, 0},
  };
  for (auto [base, stored, want, points] : cases) {
    EXPECT_EQ(EditorZoom::Clamp(base, stored), want) << base << " " << stored;
    EXPECT_DOUBLE_EQ(EditorZoom::Points(base, stored), points) << base << " " << stored;
  }
}

TEST(EditorZoom, EveryStepFromTheTopComesBackToTheBottom) {
  // Walking the whole range both ways never sticks nor skips a size.
  for (const double base : {4.0, 9.0, 9.75, 72.0}) {
    int offset = 0;
    int steps = 0;
    for (int next; (next = EditorZoom::Step(base, offset, 1)) != offset; offset = next) ++steps;
    EXPECT_EQ(base + offset, base == 9.75 ? 71.75 : 72.0);
    int down = 0;
    for (int next; (next = EditorZoom::Step(base, offset, -1)) != offset; offset = next) ++down;
    EXPECT_EQ(base + offset, base == 9.75 ? 4.75 : 4.0);
    EXPECT_EQ(down, int(base == 9.75 ? 67 : 68));
    EXPECT_LE(steps, down);
  }
}

}  // namespace
