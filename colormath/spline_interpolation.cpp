/*
 * Evaluates a piecewise cubic from stored knots and coefficients. Initialize validates and copies
 * both arrays. Each evaluation finds t's segment with FindSegment, takes that segment's four
 * coefficients and the offset u = t - x[s], then evaluates in Horner form. count_ stays 0 until a
 * successful Initialize, which is how the evaluators detect that nothing is loaded.
 */
#include "colormath/spline_interpolation.h"

#include <limits>
#include <stdexcept>

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Antiderivative of k0 + k1 u + k2 u² + k3 u³ from 0 to u, in Horner form; k = (1, 0, 0, 0) with u
// = 2 gives 2.
double SegmentIntegral(const double* k, double u) {
  return u * (k[0] + u * (k[1] / 2 + u * (k[2] / 3 + u * k[3] / 4)));
}
}  // namespace

void SplineInterpolation::Initialize(const std::vector<double>& knots,
                                     const std::vector<double>& coefficients) {
  if (knots.empty()) {
    throw std::runtime_error("Points Array Empty!");
  }
  if (coefficients.empty()) {
    throw std::runtime_error("Coefficients Array Empty!");
  }
  if (knots.size() < 2) {
    throw std::runtime_error("Points Array Size out of range.");
  }
  if (coefficients.size() != 4 * (knots.size() - 1)) {
    throw std::runtime_error("Coefficients Array size out of range.");
  }
  // The copies happen only after every check passes, so a throw keeps the previous knots and
  // coefficients.
  knots_ = knots;
  coefficients_ = coefficients;
  count_ = static_cast<int>(knots.size());
}

int SplineInterpolation::FindSegment(double t) const {
  // Two knots mean a single segment, so no search is needed.
  if (count_ == 2) {
    return 0;
  }
  int lo = 0;
  int hi = count_ - 1;
  // lo starts at 0 and hi at n-1, so t below x[0] ends at 0 and t at or above x[n-1] ends at n-2.
  // NaN compares false and always moves lo up. Knots 0, 1, 2, 3 with t = 1.5: mid 1 sets lo = 1,
  // mid 2 sets hi = 2, and the result is 1.
  while (hi != lo + 1) {
    const int mid = (lo + hi) / 2;
    if (t < knots_[mid]) {
      hi = mid;
    } else {
      lo = mid;
    }
  }
  return lo;
}

bool SplineInterpolation::Locate(double t, const double** k, double* u) const {
  if (count_ < 2) {
    return false;
  }
  const int s = FindSegment(t);
  *k = Coefficients(s);
  *u = t - knots_[s];
  return true;
}

double SplineInterpolation::Evaluate(double t) const {
  const double* k = nullptr;
  double u = 0;
  if (!Locate(t, &k, &u)) {
    return kNaN;
  }
  return k[0] + u * (k[1] + u * (k[2] + u * k[3]));
}

double SplineInterpolation::EvaluateDerivatives(double t, double* value, double* second) const {
  const double* k = nullptr;
  double u = 0;
  if (!Locate(t, &k, &u)) {
    *value = *second = kNaN;
    return kNaN;
  }
  *value = k[0] + u * (k[1] + u * (k[2] + u * k[3]));
  *second = 2 * k[2] + 6 * k[3] * u;
  // The value, the second derivative 2k2 + 6k3u and this first derivative k1 + 2k2u + 3k3u² all
  // come from the same offset u.
  return k[1] + 2 * k[2] * u + 3 * k[3] * u * u;
}

double SplineInterpolation::EvaluateDerivative(double t) const {
  double value = 0;
  double second = 0;
  // Reuses the derivative code; the value and second derivative are computed and dropped.
  return EvaluateDerivatives(t, &value, &second);
}

double SplineInterpolation::EvaluateIntegral(double t) const {
  if (count_ < 2) {
    return kNaN;
  }
  const int s = FindSegment(t);
  double sum = 0;
  // Adds the full integrals of every earlier segment, then the partial piece of t's own. For t
  // below x[0], s is 0 and the offset is negative, so the result is negative.
  for (int i = 0; i < s; ++i) {
    sum += SegmentIntegral(Coefficients(i), knots_[i + 1] - knots_[i]);
  }
  return sum + SegmentIntegral(Coefficients(s), t - knots_[s]);
}
