// Builds Akima and Hermite splines from arbitrary doubles and evaluates them: bad input must
// end in one of the builders' runtime errors or in non-finite values, never in a fault.
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "colormath/akima_spline_interpolation.h"
#include "colormath/cubic_hermite_spline_interpolation.h"

namespace {

std::vector<double> ReadDoubles(const uint8_t* data, size_t size) {
  std::vector<double> values(size / sizeof(double));
  if (!values.empty()) std::memcpy(values.data(), data, values.size() * sizeof(double));
  return values;
}

void EvaluateAll(const ISpline& s, const std::vector<double>& ts) {
  double value = 0;
  double second = 0;
  for (double t : ts) {
    s.Evaluate(t);
    s.EvaluateDerivatives(t, &value, &second);
    s.EvaluateDerivative(t);
    s.EvaluateIntegral(t);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const size_t nx = data[0] % 64;
  const size_t ny = data[1] % 64;
  const std::vector<double> all = ReadDoubles(data + 2, size - 2);
  std::vector<double> x, y, slopes;
  for (size_t i = 0; i < all.size(); ++i) {
    (i < nx ? x : i < nx + ny ? y : slopes).push_back(all[i]);
  }
  try {
    AkimaSplineInterpolation akima;
    akima.Fit(x, y);
    EvaluateAll(akima, all);
  } catch (const std::runtime_error&) {
  }
  try {
    std::vector<double> coefficients;
    CubicHermiteSplineInterpolation::ComputeCoefficients(x, y, slopes, coefficients);
    CubicHermiteSplineInterpolation hermite;
    hermite.Evaluator().Initialize(x, coefficients);
    EvaluateAll(hermite, all);
  } catch (const std::runtime_error&) {
  }
  return 0;
}
