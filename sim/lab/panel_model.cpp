/*
 * Builds the panel's normalised primaries matrix once from its chromaticities and then computes
 * readings from it. The constructor scales each primary so that full red, green and blue together
 * give the white point's XYZ at Y = 1. Measure runs Model (per-channel gamma, matrix,
 * black-to-white scaling), lets an override with exactly the same levels replace that result, and
 * multiplies by a noise factor fixed by seed and levels. NativePatch maps a patch index of a
 * native measurement to its RGB levels.
 */
#include "sim/lab/panel_model.h"

#include <cmath>

namespace {

// XYZ of chromaticity (x, y) at luminance 1.
void XyToXyz(const double* xy, double* out) {
  // Scales (x, y) so that Y = 1; (0.3127, 0.329) gives about (0.950, 1, 1.089).
  out[0] = xy[0] / xy[1];
  out[1] = 1.0;
  out[2] = (1.0 - xy[0] - xy[1]) / xy[1];
}

// Row-major inverse by cofactors over the determinant; below 1e-12 in magnitude it returns false
// and leaves inv unwritten.
bool Invert3(const double* m, double* inv) {
  const double det = m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) +
                     m[2] * (m[3] * m[7] - m[4] * m[6]);
  if (std::fabs(det) < 1e-12) return false;
  inv[0] = (m[4] * m[8] - m[5] * m[7]) / det;
  inv[1] = (m[2] * m[7] - m[1] * m[8]) / det;
  inv[2] = (m[1] * m[5] - m[2] * m[4]) / det;
  inv[3] = (m[5] * m[6] - m[3] * m[8]) / det;
  inv[4] = (m[0] * m[8] - m[2] * m[6]) / det;
  inv[5] = (m[2] * m[3] - m[0] * m[5]) / det;
  inv[6] = (m[3] * m[7] - m[4] * m[6]) / det;
  inv[7] = (m[1] * m[6] - m[0] * m[7]) / det;
  inv[8] = (m[0] * m[4] - m[1] * m[3]) / det;
  return true;
}

// Integer mixing by xor-shifts and wrapping multiplications, so that neighbouring inputs give
// unrelated 32-bit outputs.
uint32_t Mix(uint32_t h) {
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h;
}

}  // namespace

PanelModel::PanelModel(const LabPanel& panel) : panel_(panel) {
  double columns[9];  // primaries' XYZ at Y = 1, as columns
  const double* xy[3] = {panel.red, panel.green, panel.blue};
  for (int c = 0; c < 3; ++c) {
    double v[3];
    XyToXyz(xy[c], v);
    for (int r = 0; r < 3; ++r) columns[r * 3 + c] = v[r];
  }
  double white[3];
  XyToXyz(panel.white, white);
  double inv[9];
  // On failure matrix_ stays all zero, and Model then returns only the black level.
  if (!Invert3(columns, inv)) return;  // degenerate primaries: the lab check refuses them
  for (int c = 0; c < 3; ++c) {
    // s is row c of the inverse times white: the amount of primary c that makes the three columns
    // sum to the white point; column c is scaled by it.
    const double s = inv[c * 3] * white[0] + inv[c * 3 + 1] * white[1] + inv[c * 3 + 2] * white[2];
    for (int r = 0; r < 3; ++r) matrix_[r * 3 + c] = columns[r * 3 + c] * s;
  }
}

Xyz PanelModel::Model(uint8_t r, uint8_t g, uint8_t b) const {
  const uint8_t levels[3] = {r, g, b};
  double lin[3];
  // Level 0 gives 0 and level 255 gives 1 for any positive gamma.
  for (int c = 0; c < 3; ++c) lin[c] = std::pow(levels[c] / 255.0, panel_.gamma[c]);
  double white[3];
  XyToXyz(panel_.white, white);
  const double black = panel_.blackLuminance;
  const double span = panel_.whiteLuminance - black;
  double out[3];
  for (int i = 0; i < 3; ++i) {
    const double v =
        matrix_[i * 3] * lin[0] + matrix_[i * 3 + 1] * lin[1] + matrix_[i * 3 + 2] * lin[2];
    // With black 0.5, white 200 and full levels, Y = 0.5 x 1 + 199.5 x 1 = 200, because the Y row
    // of the matrix sums to 1.
    out[i] = black * white[i] + span * v;
  }
  return Xyz{out[0], out[1], out[2]};
}

double PanelModel::NoiseFactor(uint8_t r, uint8_t g, uint8_t b) const {
  if (!panel_.noise) return 1.0;
  // The levels are packed into 24 bits and hashed with the seed, so a patch gets the same factor
  // on every call.
  const uint32_t h = Mix(panel_.noiseSeed ^ Mix((uint32_t{r} << 16) | (uint32_t{g} << 8) | b));
  // Maps h onto [-1, 1], so the factor lies within 1 ± noiseAmplitude.
  const double u = (h / 4294967295.0) * 2.0 - 1.0;
  return 1.0 + panel_.noiseAmplitude * u;
}

Xyz PanelModel::Measure(uint8_t r, uint8_t g, uint8_t b) const {
  Xyz xyz = Model(r, g, b);
  // The first override with identical levels wins, and the noise below scales overrides too.
  for (const LabPanelOverride& o : panel_.overrides) {
    if (o.rgb[0] == r && o.rgb[1] == g && o.rgb[2] == b) {
      xyz = Xyz{o.xyz[0], o.xyz[1], o.xyz[2]};
      break;
    }
  }
  const double k = NoiseFactor(r, g, b);
  return Xyz{xyz.x * k, xyz.y * k, xyz.z * k};
}

PatchRgb NativePatch(int index) {
  // An index outside 0..60 gives black.
  if (index < 0 || index >= kPatchCount) return PatchRgb{0, 0, 0};
  if (index < 16) {
    const uint8_t v = static_cast<uint8_t>(17 * index);
    return PatchRgb{v, v, v};
  }
  // Index 16 gives red 17, 30 gives red 255, 31 gives green 17, and 60 gives blue 255.
  const int series = (index - 16) / 15;  // 0 red, 1 green, 2 blue
  const uint8_t v = static_cast<uint8_t>(17 * ((index - 16) % 15 + 1));
  PatchRgb p{0, 0, 0};
  if (series == 0) p.r = v;
  if (series == 1) p.g = v;
  if (series == 2) p.b = v;
  return p;
}
