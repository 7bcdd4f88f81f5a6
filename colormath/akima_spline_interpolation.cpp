/*
 * Fits an Akima spline. It computes one slope per knot and hands the knots, values and slopes to
 * the cubic Hermite spline, whose coefficients initialise the evaluator that Evaluate and the
 * other evaluators forward to. Interior slopes from index 2 to n-3 are Akima's weighted mean of
 * neighbouring secant slopes. The two slopes at each end come from a parabola through the three
 * end points.
 */
#include "colormath/akima_spline_interpolation.h"

#include <cmath>
#include <stdexcept>

#include "colormath/almost_equal.h"

namespace {

// Slope at x[e] of the parabola through the points a, b and c.
double ParabolaSlope(const std::vector<double>& x, const std::vector<double>& y, size_t a, size_t b,
                     size_t c, size_t e) {
  const double t1 = x[b] - x[a];
  const double t2 = x[c] - x[a];
  // pa and pb are the quadratic and linear coefficients of y = y[a] + pb*(x-x[a]) + pa*(x-x[a])^2,
  // solved so that the parabola passes through points b and c.
  const double pa = (y[c] - y[a] - (t2 / t1) * (y[b] - y[a])) / (t2 * t2 - t2 * t1);
  const double pb = (y[b] - y[a] - pa * t1 * t1) / t1;
  // Example: points (0,0), (1,1) and (2,4) give t1=1, t2=2, pa=(4-2)/(4-2)=1 and pb=(1-1)/1=0, so
  // the slope is 2 at x=1 and 4 at x=2.
  return 2 * pa * (x[e] - x[a]) + pb;
}

void CheckInput(const std::vector<double>& x, const std::vector<double>& y) {
  if (x.empty()) {
    throw std::runtime_error("Points Array Empty!");
  }
  if (y.empty()) {
    throw std::runtime_error("Values Array Empty!");
  }
  // Five points are the fewest that leave index 2 for the Akima loop once the two parabola-set
  // slopes at each end are taken.
  if (x.size() < 5) {
    throw std::runtime_error("Points Array Size out of range.");
  }
  if (y.size() != x.size()) {
    throw std::runtime_error("ArgumentVectorsSameLength");
  }
}

}  // namespace

bool AkimaSplineInterpolation::ComputeSlopes(const std::vector<double>& x,
                                             const std::vector<double>& y,
                                             std::vector<double>& slopes) {
  CheckInput(x, y);
  const size_t n = x.size();
  std::vector<double> d(n - 1);
  for (size_t i = 0; i + 1 < n; ++i) {
    // d[i] is the secant slope of interval i; a repeated x value makes it a division by zero.
    d[i] = (y[i + 1] - y[i]) / (x[i + 1] - x[i]);
  }
  std::vector<double> w(n - 1, 0.0);
  // w[0] stays 0 because no secant precedes d[0]; w[i] is the change of secant slope at knot i.
  for (size_t i = 1; i + 1 < n; ++i) {
    w[i] = std::fabs(d[i] - d[i - 1]);
  }
  slopes.resize(n);
  for (size_t i = 2; i + 2 < n; ++i) {
    // When both weights vanish, Akima's formula is 0/0, so a distance-weighted mean of the two
    // adjacent secants is used instead.
    if (AlmostEqual(w[i - 1], 0) && AlmostEqual(w[i + 1], 0)) {
      slopes[i] = ((x[i] - x[i - 1]) * d[i] + (x[i + 1] - x[i]) * d[i - 1]) / (x[i + 1] - x[i - 1]);
    } else {
      slopes[i] = (w[i + 1] * d[i - 1] + w[i - 1] * d[i]) / (w[i + 1] + w[i - 1]);
    }
  }
  // The end slopes are written after the loop; with n=5 they fill indices 0, 1, 3 and 4, and only
  // index 2 keeps an Akima value.
  slopes[0] = ParabolaSlope(x, y, 0, 1, 2, 0);
  slopes[1] = ParabolaSlope(x, y, 0, 1, 2, 1);
  slopes[n - 2] = ParabolaSlope(x, y, n - 3, n - 2, n - 1, n - 2);
  slopes[n - 1] = ParabolaSlope(x, y, n - 3, n - 2, n - 1, n - 1);
  return true;
}

void AkimaSplineInterpolation::Fit(const std::vector<double>& x, const std::vector<double>& y) {
  std::vector<double> slopes;
  std::vector<double> coefficients;
  ComputeSlopes(x, y, slopes);
  CubicHermiteSplineInterpolation::ComputeCoefficients(x, y, slopes, coefficients);
  hermite_.Evaluator().Initialize(x, coefficients);
}
