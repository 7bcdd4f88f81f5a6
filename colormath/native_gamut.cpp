/*
 * Turns the texts of the eight [NativeGamut] keys into a GamutXy. Each key's member pointer names
 * the field its value fills. DefaultNativeGamut runs the default texts through the same
 * conversion.
 */
#include "colormath/native_gamut.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>

const NativeGamutKey kNativeGamutKeys[kNativeGamutKeyCount] = {
    {"Rx", "0.6645", &GamutXy::rx}, {"Ry", "0.3196", &GamutXy::ry}, {"Gx", "0.2274", &GamutXy::gx},
    {"Gy", "0.6690", &GamutXy::gy}, {"Bx", "0.1426", &GamutXy::bx}, {"By", "0.0706", &GamutXy::by},
    {"Wx", "0.3202", &GamutXy::wx}, {"Wy", "0.3313", &GamutXy::wy},
};

float GamutValueFromText(const std::string& text) {
  const double value = std::strtod(text.c_str(), nullptr);
  // Results beyond the float range become a signed infinity explicitly: "1e40" gives +inf and
  // "-1e40" gives -inf.
  if (std::fabs(value) > FLT_MAX) {
    return static_cast<float>(std::copysign(HUGE_VAL, value));
  }
  return static_cast<float>(value);
}

GamutXy NativeGamutFromTexts(const std::string (&texts)[kNativeGamutKeyCount]) {
  GamutXy gamut{};
  for (int i = 0; i < kNativeGamutKeyCount; ++i) {
    // The write goes through the member pointer, so the table order need not follow the field
    // order.
    gamut.*kNativeGamutKeys[i].position = GamutValueFromText(texts[i]);
  }
  return gamut;
}

GamutXy DefaultNativeGamut() {
  std::string texts[kNativeGamutKeyCount];
  for (int i = 0; i < kNativeGamutKeyCount; ++i) {
    texts[i] = kNativeGamutKeys[i].defaultText;
  }
  return NativeGamutFromTexts(texts);
}
