// The gamuts the colour engine knows without any data source.
#pragma once

#include "colormath/color_types.h"

// sRGB primaries with the white 0.313, 0.329: the native gamut of a display without data, and
// what the engine builds on when a native gamut cannot give a matrix.
GamutXy BuiltInSrgbGamut();
// The sRGB and Adobe RGB gamuts of the engine's emulations, both with the white 0.3127, 0.329.
GamutXy SrgbGamut();
GamutXy AdobeRgbGamut();
// D65 as XYZ with Y = 1: the engine's target white after its start.
constexpr float kD65White[3] = {0.95047f, 1, 1.08883f};

// sRGB as x, y, Y: the primaries' luminances and a white of luminance 1.
GamutXyY SrgbGamutXyY();
