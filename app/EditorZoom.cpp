/*
 * Works out the size of the editor font on the screen from a base size and an offset in whole
 * points. Step and Points first pass their offset through Clamp, so an out-of-range one does no
 * harm. No state is kept here; the caller holds the offset.
 */
#include "app/EditorZoom.h"

#include <algorithm>
#include <cmath>

namespace EditorZoom {

namespace {

double Lowest(double basePoints) {
  return std::min(basePoints, double(kMinPoints));
}

double Highest(double basePoints) {
  return std::max(basePoints, double(kMaxPoints));
}

bool Within(double basePoints, int offset) {
  const double size = basePoints + offset;
  return size >= Lowest(basePoints) && size <= Highest(basePoints);
}

}  // namespace

int Clamp(double basePoints, int offset) {
  if (!(basePoints > 0)) return 0;
  if (Within(basePoints, offset)) return offset;
  // The nearest whole offset inside; a base of fractional points may leave the bound
  // itself out of reach.
  if (basePoints + offset > Highest(basePoints))
    return int(std::floor(Highest(basePoints) - basePoints));
  // Rounds up, towards the base: base 10.5 with offset -9 would give 1.5, so the result is ceil(4
  // - 10.5) = -6, a size of 4.5.
  return int(std::ceil(Lowest(basePoints) - basePoints));
}

int Step(double basePoints, int offset, int direction) {
  const int current = Clamp(basePoints, offset);
  if (direction == 0) return current;
  const int next = current + (direction > 0 ? 1 : -1);
  return Within(basePoints, next) ? next : current;
}

double Points(double basePoints, int offset) {
  return basePoints + Clamp(basePoints, offset);
}

}  // namespace EditorZoom
