/*
 * Turns knots, values and slopes into the per-segment cubic coefficients that
 * SplineInterpolation::Initialize takes. Each segment gets four coefficients: constant, linear,
 * quadratic and cubic in the offset from its left knot.
 */
#include "colormath/cubic_hermite_spline_interpolation.h"

#include <stdexcept>

bool CubicHermiteSplineInterpolation::ComputeCoefficients(const std::vector<double>& x,
                                                          const std::vector<double>& y,
                                                          const std::vector<double>& slopes,
                                                          std::vector<double>& out) {
  if (x.empty()) {
    throw std::runtime_error("Points Array Empty!");
  }
  if (y.empty()) {
    throw std::runtime_error("Values Array Empty!");
  }
  if (slopes.empty()) {
    throw std::runtime_error("Slopes Array Empty!");
  }
  if (x.size() < 2) {
    throw std::runtime_error("Points Array Size out of range.");
  }
  if (y.size() != x.size() || slopes.size() != x.size()) {
    throw std::runtime_error("ArgumentVectorsSameLength");
  }
  // n points give n-1 segments; for example, 3 points give 8 coefficients.
  const size_t segments = x.size() - 1;
  out.resize(4 * segments);
  for (size_t i = 0; i < segments; ++i) {
    const double h = x[i + 1] - x[i];
    const double delta = y[i + 1] - y[i];
    out[4 * i] = y[i];
    out[4 * i + 1] = slopes[i];
    // These coefficients make the cubic reach y[i+1] with slope slopes[i+1] at offset h. With y
    // going 0 to 1, both slopes 0 and h = 1, they come to 3 and -2, giving 3u² - 2u³.
    out[4 * i + 2] = (3 * delta - 2 * slopes[i] * h - slopes[i + 1] * h) / (h * h);
    out[4 * i + 3] = (-2 * delta + slopes[i] * h + slopes[i + 1] * h) / (h * h * h);
  }
  return true;
}
