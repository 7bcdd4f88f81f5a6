/*
 * Builds and checks the shared colour value types: the identity gamma ramp, the all-zero ramp
 * test, the float range check, and the conversions between double and float matrices.
 */
#include "colormath/color_types.h"

#include <cfloat>
#include <cmath>

GammaRamp IdentityGammaRamp() {
  GammaRamp ramp{};
  for (auto& channel : ramp.channel) {
    for (int i = 0; i < 256; ++i) {
      // 257 * i spreads 0..255 over the whole 16-bit range, so entry 0 holds 0 and entry 255 holds
      // 65535.
      channel[i] = static_cast<std::uint16_t>(257 * i);
    }
  }
  return ramp;
}

bool IsAllZero(const GammaRamp& ramp) {
  for (const auto& channel : ramp.channel) {
    for (std::uint16_t entry : channel) {
      if (entry != 0) return false;
    }
  }
  return true;
}

// The fabs test rejects finite doubles too large for a float, for example 1e39.
bool FitsFloat(double value) { return std::isfinite(value) && std::fabs(value) <= FLT_MAX; }

CorrectionMatrix ToCorrectionMatrix(const ColorMatrix& m) {
  CorrectionMatrix out{};
  for (int i = 0; i < 9; ++i) {
    // Each element is rounded to the nearest float, so a double beyond FLT_MAX becomes an
    // infinity.
    out[i] = static_cast<float>(m[i]);
  }
  return out;
}

ColorMatrix ToColorMatrix(const CorrectionMatrix& m) {
  ColorMatrix out{};
  for (int i = 0; i < 9; ++i) {
    out[i] = m[i];
  }
  return out;
}

ColorMatrix IdentityColorMatrix() { return {1, 0, 0, 0, 1, 0, 0, 0, 1}; }
