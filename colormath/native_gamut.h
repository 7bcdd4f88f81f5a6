// The [NativeGamut] section: the panel's native chromaticities, key by key with defaults.
#pragma once

#include <string>

#include "colormath/color_types.h"

constexpr int kNativeGamutKeyCount = 8;

struct NativeGamutKey {
  const char* name;         // "Rx", "Ry", "Gx", "Gy", "Bx", "By", "Wx", "Wy"
  const char* defaultText;  // stands in for an absent key
  float GamutXy::*position;
};

// In reading order, which is also the GamutXy order.
extern const NativeGamutKey kNativeGamutKeys[kNativeGamutKeyCount];

// The C library's decimal conversion rounded to float: leading white space is skipped, the
// longest numeric prefix is used, a text without one gives 0.
float GamutValueFromText(const std::string& text);

// The gamut from the texts of the eight keys in reading order.
GamutXy NativeGamutFromTexts(const std::string (&texts)[kNativeGamutKeyCount]);

// The gamut of the default texts.
GamutXy DefaultNativeGamut();
