/*
 * Builds NVAPI's colour tables. The decode table samples the decode curve at evenly spaced inputs,
 * with the same value in every channel. The ramp table fits one Akima spline per channel through
 * the 256 ramp values, placed at decoded positions, and resamples it across the table.
 */
#include "backends/nvidia/color/nv_color_tables.h"

#include "colormath/akima_spline_interpolation.h"

namespace {

constexpr size_t kRampEntries = 256;
constexpr double kLastEntry = static_cast<double>(nvapi::kColorTableEntries - 1);

}  // namespace

NvColorTable BuildDecodeTable(const DecodeCurve& decode) {
  NvColorTable table(nvapi::kColorTableEntries);
  for (size_t i = 0; i < table.size(); ++i) {
    // Entry i samples the curve at i / (entries - 1), so the first entry is taken at 0 and the
    // last at 1.
    const float v = static_cast<float>(decode(static_cast<double>(i) / kLastEntry));
    table[i] = {{v, v, v}};
  }
  return table;
}

NvColorTable BuildRampTable(const uint16_t (&ramp)[3][256], const DecodeCurve& decode) {
  std::vector<double> knots(kRampEntries);
  // Each ramp point m is placed at `decode(m / 255)`, not at m / 255, so the spline maps decoded
  // positions to ramp output.
  for (size_t m = 0; m < kRampEntries; ++m) knots[m] = decode(static_cast<double>(m) / 255.0);
  AkimaSplineInterpolation splines[3];
  for (int c = 0; c < 3; ++c) {
    std::vector<double> values(kRampEntries);
    // Ramp words are scaled to 0..1, so 65535 becomes 1.0.
    for (size_t m = 0; m < kRampEntries; ++m) values[m] = ramp[c][m] / 65535.0;
    splines[c].Fit(knots, values);
  }
  NvColorTable table(nvapi::kColorTableEntries);
  for (size_t i = 0; i < table.size(); ++i) {
    const double t = static_cast<double>(i) / kLastEntry;
    for (int c = 0; c < 3; ++c) table[i].rgb[c] = static_cast<float>(splines[c].Evaluate(t));
  }
  return table;
}
