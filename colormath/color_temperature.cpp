/*
 * Estimates correlated colour temperature with Robertson's method. The colour is converted to CIE
 * 1960 u, v, and its signed offset from each isotemperature line is computed in order of rising
 * reciprocal temperature until the sign changes. The temperature is then interpolated between the
 * two bracketing lines. The result is 0 with kelvin set, or -1 for black, a degenerate sum, or a
 * point on the same side of every line; kelvin is left untouched in those cases.
 */
#include "colormath/color_temperature.h"

#include <cfloat>
#include <cmath>

namespace {

// Wyszecki and Stiles, with the corrected 325 line. The first reciprocal temperature is the
// smallest normal double rather than 0, so that 1/x stays finite.
const RobertsonLine kLines[kRobertsonLineCount] = {
    {DBL_MIN, 0.18006, 0.26352, -0.24341}, {10e-6, 0.18066, 0.26589, -0.25479},
    {20e-6, 0.18133, 0.26846, -0.26876},   {30e-6, 0.18208, 0.27119, -0.28539},
    {40e-6, 0.18293, 0.27407, -0.30470},   {50e-6, 0.18388, 0.27709, -0.32675},
    {60e-6, 0.18494, 0.28021, -0.35156},   {70e-6, 0.18611, 0.28342, -0.37915},
    {80e-6, 0.18740, 0.28668, -0.40955},   {90e-6, 0.18880, 0.28997, -0.44278},
    {100e-6, 0.19032, 0.29326, -0.47888},  {125e-6, 0.19462, 0.30141, -0.58204},
    {150e-6, 0.19962, 0.30921, -0.70471},  {175e-6, 0.20525, 0.31647, -0.84901},
    {200e-6, 0.21142, 0.32312, -1.0182},   {225e-6, 0.21807, 0.32909, -1.2168},
    {250e-6, 0.22511, 0.33439, -1.4512},   {275e-6, 0.23247, 0.33904, -1.7298},
    {300e-6, 0.24010, 0.34308, -2.0637},   {325e-6, 0.24792, 0.34655, -2.4681},
    {350e-6, 0.25591, 0.34951, -2.9641},   {375e-6, 0.26400, 0.35200, -3.5814},
    {400e-6, 0.27218, 0.35407, -4.3633},   {425e-6, 0.28039, 0.35577, -5.3762},
    {450e-6, 0.28863, 0.35714, -6.7262},   {475e-6, 0.29685, 0.35823, -8.5955},
    {500e-6, 0.30505, 0.35907, -11.324},   {525e-6, 0.31320, 0.35968, -15.628},
    {550e-6, 0.32129, 0.36011, -23.325},   {575e-6, 0.32931, 0.36038, -40.770},
    {600e-6, 0.33724, 0.36051, -116.45},
};

// Each component must be below 1e-20, so negative components also count as black.
bool IsBlack(const double xyz[3]) { return xyz[0] < 1e-20 && xyz[1] < 1e-20 && xyz[2] < 1e-20; }

}  // namespace

const RobertsonLine* RobertsonLines() { return kLines; }

int ComputeColorTemperature(const double xyz[3], double* kelvin) {
  if (IsBlack(xyz)) {
    return -1;
  }
  // u = 4X/n and v = 6Y/n with n = X + 15Y + 3Z are the CIE 1960 UCS coordinates.
  const double n = xyz[0] + 15 * xyz[1] + 3 * xyz[2];
  if (n == 0 || !std::isfinite(n)) {
    return -1;
  }
  const double us = 4 * xyz[0] / n;
  const double vs = 6 * xyz[1] / n;
  double previous = 0;
  for (int i = 0; i < kRobertsonLineCount; ++i) {
    const RobertsonLine& line = kLines[i];
    // d is the offset of (u, v) from line i taken along v after removing the line's slope t; its
    // sign tells which side of the line the point lies on.
    const double d = (vs - line.v) - line.t * (us - line.u);
    // A sign change between line i-1 and line i brackets the point; the i > 0 test stops the first
    // line from being compared with the initial 0.
    if (i > 0 && ((d < 0 && previous >= 0) || (d >= 0 && previous < 0))) {
      const RobertsonLine& before = kLines[i - 1];
      // Dividing by sqrt(1 + t*t) turns the offsets along v into perpendicular distances.
      const double dp = previous / std::sqrt(1 + before.t * before.t);
      const double dc = d / std::sqrt(1 + line.t * line.t);
      // p is the fraction of the way from line i-1 to line i where the distance reaches zero; for
      // example dp = 0.002 and dc = -0.006 give p = 0.25, so reciprocals 150e-6 and 175e-6 give
      // 1/156.25e-6 = 6400 K.
      const double p = dp / (dp - dc);
      *kelvin = 1 / (before.reciprocal + p * (line.reciprocal - before.reciprocal));
      return 0;
    }
    previous = d;
  }
  return -1;
}
