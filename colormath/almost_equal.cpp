/*
 * Implements the spline builders' near-equality test: exact equality first, then an absolute
 * tolerance near zero and a relative one elsewhere.
 */
#include "colormath/almost_equal.h"

#include <algorithm>
#include <cmath>

bool AlmostEqual(double a, double b) {
  if (a == b) {
    return true;
  }
  // Reached only when a != b, so an infinity here differs from the other value, and a NaN never
  // compares equal.
  if (!std::isfinite(a) || !std::isfinite(b)) {
    return false;
  }
  const double diff = std::fabs(a - b);
  if (std::fabs(a) < kSplinePrecision || std::fabs(b) < kSplinePrecision) {
    return diff < kSplineTolerance;
  }
  return diff < kSplineTolerance * std::max(std::fabs(a), std::fabs(b));
}
