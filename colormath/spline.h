// Interface of the piecewise-cubic interpolators over one-dimensional data.
#pragma once

class ISpline {
 public:
  virtual bool CanDifferentiate() const { return canDifferentiate_; }
  virtual bool CanIntegrate() const { return canIntegrate_; }
  // Value at t.
  virtual double Evaluate(double t) const = 0;
  // Writes the value and the second derivative, returns the first derivative.
  virtual double EvaluateDerivatives(double t, double* value, double* second) const = 0;
  virtual double EvaluateDerivative(double t) const = 0;
  // Integral from the first knot to t.
  virtual double EvaluateIntegral(double t) const = 0;

 protected:
  ISpline(bool canDifferentiate, bool canIntegrate)
      : canDifferentiate_(canDifferentiate), canIntegrate_(canIntegrate) {}
  // Splines are plain values; nothing deletes one through this interface.
  ~ISpline() = default;
  ISpline(const ISpline&) = default;
  ISpline& operator=(const ISpline&) = default;

 private:
  bool canDifferentiate_;
  bool canIntegrate_;
};
