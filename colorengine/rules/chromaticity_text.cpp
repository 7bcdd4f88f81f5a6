/*
 * Turns chromaticity texts into numbers by finding each key and converting a fixed window of
 * characters after it. A table maps each kind to its two keys and to member pointers, so
 * ParseChromaticityInto writes straight into the matching GamutXyY fields.
 */
#include "colorengine/rules/chromaticity_text.h"

#include <cstdlib>

namespace {

constexpr int kKindCount = 4;
// Example: in "Rx 0.640 - Ry 0.330" the key "Rx" is at 0, so the value is the 5 characters from 3,
// "0.640".
constexpr size_t kValueOffset = 3;
constexpr size_t kValueLength = 5;

struct ChromaticityKeys {
  const char* x;
  const char* y;
  float GamutXyY::*px;
  float GamutXyY::*py;
};

const ChromaticityKeys kKeys[kKindCount] = {
    {"Rx", "Ry", &GamutXyY::rx, &GamutXyY::ry},
    {"Gx", "Gy", &GamutXyY::gx, &GamutXyY::gy},
    {"Bx", "By", &GamutXyY::bx, &GamutXyY::by},
    {"Wx", "Wy", &GamutXyY::wx, &GamutXyY::wy},
};

float ValueAfterKey(const std::string& text, const char* key) {
  const size_t at = text.find(key);
  // A key with three or fewer characters after it gives 0; substr shortens a window that runs past
  // the end.
  if (at == std::string::npos || at + kValueOffset >= text.size()) return 0;
  const std::string value = text.substr(at + kValueOffset, kValueLength);
  // strtod stops at the first character that is not part of a number and gives 0 when none starts
  // the window.
  return static_cast<float>(std::strtod(value.c_str(), nullptr));
}

}  // namespace

bool ParseChromaticityText(int kind, const std::string& text, float* x, float* y) {
  if (kind < 0 || kind >= kKindCount) return false;
  *x = ValueAfterKey(text, kKeys[kind].x);
  *y = ValueAfterKey(text, kKeys[kind].y);
  return true;
}

bool ParseChromaticityInto(int kind, const std::string& text, GamutXyY& primaries) {
  if (kind < 0 || kind >= kKindCount) return false;
  return ParseChromaticityText(kind, text, &(primaries.*kKeys[kind].px),
                               &(primaries.*kKeys[kind].py));
}
