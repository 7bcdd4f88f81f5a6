/*
 * Refits each channel of a gamma ramp with an Akima spline and writes back the values the spline
 * gives at the same positions.
 */
#include "backends/intel/color/intel_ramp_resample.h"

#include <cmath>
#include <vector>

#include "colormath/akima_spline_interpolation.h"

namespace intel_color {

namespace {

constexpr double kLastEntry = static_cast<double>(GammaRampRecord::kEntries - 1);
constexpr double kFullScale = 65535.0;
// Beyond this a truncated value has no 64-bit integer; such a value (or NaN) is stored as 0.
constexpr float kLargest = 1.0e15f;

uint16_t EntryOf(double v) {
  const float f = static_cast<float>(v);
  const float g = static_cast<float>(f * static_cast<float>(kFullScale));
  // The guard comes before the int64 cast, because that cast is undefined for infinities, NaN and
  // values too large for 64 bits.
  if (!(std::fabs(g) < kLargest)) return 0;
  // Converting the int64 to 16 bits keeps its low 16 bits: 70000 becomes 4464 and -1 becomes
  // 65535, while 0.5 gives 32767.
  return static_cast<uint16_t>(static_cast<int64_t>(g));
}

}  // namespace

int ResampleRampThroughSplines(const GammaRampRecord& in, GammaRampRecord* out) {
  // A null out is the only case that returns 0.
  if (out == nullptr) return 0;
  std::vector<double> knots(GammaRampRecord::kEntries);
  for (size_t i = 0; i < knots.size(); ++i) knots[i] = static_cast<double>(i) / kLastEntry;
  for (int c = 0; c < 3; ++c) {
    std::vector<double> values(GammaRampRecord::kEntries);
    for (size_t i = 0; i < values.size(); ++i) values[i] = in.ramp[c][i] / kFullScale;
    AkimaSplineInterpolation spline;
    spline.Fit(knots, values);
    for (size_t i = 0; i < GammaRampRecord::kEntries; ++i)
      out->ramp[c][i] = EntryOf(spline.Evaluate(static_cast<double>(i) / kLastEntry));
  }
  return 1;
}

}  // namespace intel_color
