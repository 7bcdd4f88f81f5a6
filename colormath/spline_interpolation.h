// Evaluator of stored cubic coefficients over strictly increasing knots.
#pragma once

#include <vector>

#include "colormath/spline.h"

class SplineInterpolation : public ISpline {
 public:
  explicit SplineInterpolation(bool canDifferentiate = true, bool canIntegrate = true)
      : ISpline(canDifferentiate, canIntegrate) {}

  // Copies the knots x[0..n-1] and the 4(n-1) coefficients (k0..k3 of segment s at 4s..4s+3).
  // Throws std::runtime_error on empty or mis-sized input; the evaluator is then unchanged.
  void Initialize(const std::vector<double>& knots, const std::vector<double>& coefficients);

  // Before a successful Initialize every evaluation gives NaN. Outside the knots the end
  // cubics extrapolate.
  double Evaluate(double t) const override;
  double EvaluateDerivatives(double t, double* value, double* second) const override;
  double EvaluateDerivative(double t) const override;
  double EvaluateIntegral(double t) const override;

  // Segment of t: binary search, t below x[0] in 0, t at or above x[n-1] (or NaN) in n-2.
  int FindSegment(double t) const;
  int KnotCount() const { return count_; }

 private:
  const double* Coefficients(int segment) const { return &coefficients_[4 * segment]; }
  // Coefficients of t's segment and t's offset in it; false before a successful Initialize.
  bool Locate(double t, const double** k, double* u) const;

  std::vector<double> knots_;
  std::vector<double> coefficients_;
  int count_ = 0;
};
