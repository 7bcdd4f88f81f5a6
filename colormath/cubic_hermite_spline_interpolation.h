// Cubic Hermite spline: cubics through the points with given slopes at the knots.
#pragma once

#include <vector>

#include "colormath/spline.h"
#include "colormath/spline_interpolation.h"

class CubicHermiteSplineInterpolation : public ISpline {
 public:
  // The embedded evaluator is created able to differentiate and integrate.
  explicit CubicHermiteSplineInterpolation(bool canDifferentiate = true, bool canIntegrate = true)
      : ISpline(canDifferentiate, canIntegrate) {}

  // The 4(n-1) coefficients of the Hermite cubics through (x, y) with the slopes; out is resized
  // first. Throws std::runtime_error on empty or mis-sized input; returns true.
  static bool ComputeCoefficients(const std::vector<double>& x, const std::vector<double>& y,
                                  const std::vector<double>& slopes, std::vector<double>& out);

  double Evaluate(double t) const override { return evaluator_.Evaluate(t); }
  double EvaluateDerivatives(double t, double* value, double* second) const override {
    return evaluator_.EvaluateDerivatives(t, value, second);
  }
  double EvaluateDerivative(double t) const override { return evaluator_.EvaluateDerivative(t); }
  double EvaluateIntegral(double t) const override { return evaluator_.EvaluateIntegral(t); }

  SplineInterpolation& Evaluator() { return evaluator_; }
  const SplineInterpolation& Evaluator() const { return evaluator_; }

 private:
  SplineInterpolation evaluator_;
};
