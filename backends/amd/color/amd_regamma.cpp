/*
 * Builds ADL's R1 re-gamma record from a GDI ramp, either copied as it stands or resampled onto an
 * encoded input axis through one Akima spline per channel.
 */
#include "backends/amd/color/amd_regamma.h"

#include <cstring>
#include <vector>

#include "colormath/akima_spline_interpolation.h"

namespace {

constexpr double kLastEntry = static_cast<double>(adl::kRampEntries - 1);
constexpr double kFullScale = 65535.0;

}  // namespace

double ClampRegammaValue(double v) {
  if (v > 1) return 1;
  if (!(v > 0)) return 0;
  return v;
}

// 0.5 gives 32767.5, which is stored as 32767; 1.2 clamps to 1 and gives 65535.
uint16_t RegammaEntry(double v) { return static_cast<uint16_t>(ClampRegammaValue(v) * kFullScale); }

adl::RegammaR1 BuildRegammaFromRamp(const RampChannels& ramp, const EncodeCurve& encode) {
  std::vector<double> knots(adl::kRampEntries);
  for (size_t m = 0; m < knots.size(); ++m) knots[m] = static_cast<double>(m) / kLastEntry;
  AkimaSplineInterpolation splines[3];
  for (int c = 0; c < 3; ++c) {
    std::vector<double> values(adl::kRampEntries);
    // Each entry is scaled to 0..1, the same range as the knots, so the spline's output can go
    // straight to RegammaEntry.
    for (size_t m = 0; m < values.size(); ++m) values[m] = ramp[c][m] / kFullScale;
    splines[c].Fit(knots, values);
  }
  adl::RegammaR1 record{};
  record.feature = adl::kRegammaUseRamp;
  for (size_t i = 0; i < adl::kRampEntries; ++i) {
    const float u = static_cast<float>(static_cast<double>(i) / kLastEntry);
    // t is not clamped before the spline is evaluated; only the spline's result is clamped, by
    // RegammaEntry.
    const float t = static_cast<float>(encode(u));
    for (int c = 0; c < 3; ++c) record.ramp[c][i] = RegammaEntry(splines[c].Evaluate(t));
  }
  return record;
}

adl::RegammaR1 RegammaR1OfRamp(const RampChannels& ramp) {
  adl::RegammaR1 record{};
  std::memcpy(record.ramp, ramp, sizeof(record.ramp));
  return record;
}
