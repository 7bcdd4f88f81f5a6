// The chromaticity texts of the display information ("Rx 0.640 - Ry 0.330" and its green, blue
// and white forms) read back into numbers.
#pragma once

#include <string>

#include "colormath/color_types.h"

// Kind 0, 1, 2, 3: the red, green, blue or white keys ("Rx"/"Ry", "Gx"/"Gy", "Bx"/"By",
// "Wx"/"Wy"). For each key the five characters that start three characters after the key's
// first occurrence are converted as a decimal number; an absent key gives 0. False, with x and
// y untouched, for another kind.
bool ParseChromaticityText(int kind, const std::string& text, float* x, float* y);

// The x, y of `kind` in `primaries` from the text, Y untouched; false for another kind.
bool ParseChromaticityInto(int kind, const std::string& text, GamutXyY& primaries);
