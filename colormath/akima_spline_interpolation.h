// Akima spline: a cubic Hermite spline whose slopes follow Akima's weighting, which keeps the
// curve from overshooting near outliers. The GPU back-ends resample gamma ramps with it.
#pragma once

#include <vector>

#include "colormath/cubic_hermite_spline_interpolation.h"
#include "colormath/spline.h"

class AkimaSplineInterpolation : public ISpline {
 public:
  explicit AkimaSplineInterpolation(bool canDifferentiate = true, bool canIntegrate = true)
      : ISpline(canDifferentiate, canIntegrate) {}

  // The n Akima slopes of (x, y), n >= 5; slopes is resized to n. Throws std::runtime_error on
  // empty or mis-sized input; returns true.
  static bool ComputeSlopes(const std::vector<double>& x, const std::vector<double>& y,
                            std::vector<double>& slopes);

  // ComputeSlopes, ComputeCoefficients, then Initialize of the innermost evaluator. Throws as
  // those do.
  void Fit(const std::vector<double>& x, const std::vector<double>& y);

  double Evaluate(double t) const override { return hermite_.Evaluate(t); }
  double EvaluateDerivatives(double t, double* value, double* second) const override {
    return hermite_.EvaluateDerivatives(t, value, second);
  }
  double EvaluateDerivative(double t) const override { return hermite_.EvaluateDerivative(t); }
  double EvaluateIntegral(double t) const override { return hermite_.EvaluateIntegral(t); }

  CubicHermiteSplineInterpolation& Hermite() { return hermite_; }
  const CubicHermiteSplineInterpolation& Hermite() const { return hermite_; }

 private:
  CubicHermiteSplineInterpolation hermite_;
};
