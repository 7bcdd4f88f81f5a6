/*
 * Implements the measurement arithmetic as free functions on plain doubles, so the checks need no
 * meter.
 */
#include "app/calibrator/display_calibrator_measure_checks.h"

#include <climits>
#include <cstddef>

XyYValue ConvertXYZToxyY(double X, double Y, double Z) {
  const double sum = X + Y + Z;
  // For example, X = 1, Y = 2, Z = 1 gives x = 0.25, y = 0.5 and Y = 2.
  return {X / sum, Y / sum, Y};
}

bool BlackLevelTooHigh(double black, double red17, double green17, double blue17) {
  return black > red17 || black > green17 || black > blue17;
}

int FirstFallingLuminance(const std::vector<XyYValue>& series) {
  for (size_t k = 0; k + 1 < series.size(); ++k) {
    if (series[k].Y > series[k + 1].Y) return static_cast<int>(k);
  }
  return -1;
}

int TruncatedLuminance(double luminance) {
  // The negated test also sends NaN to 0, since every comparison with NaN is false.
  if (!(luminance > INT_MIN - 1.0 && luminance < INT_MAX + 1.0)) return 0;
  return static_cast<int>(luminance);
}
