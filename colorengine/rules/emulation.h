// The matrices with which the panel emulates another gamut, and their selection by index.
#pragma once

#include "colormath/color_types.h"

// The native-RGB matrix that reproduces the gamut of `gamutMatrix` on the panel: the floats of
// nativeD65Inverse * gamutMatrix, where nativeD65Inverse is the inverse of the native matrix
// adapted to D65.
CorrectionMatrix EmulationMatrix(const ColorMatrix& gamutMatrix,
                                 const ColorMatrix& nativeD65Inverse);

struct EmulationChoice {
  const CorrectionMatrix* identity;
  const CorrectionMatrix* adobeRgb;
  const CorrectionMatrix* srgb;
};

// The matrix an emulation index selects by its low byte: the identity for 0 and 3, Adobe RGB
// for 1, sRGB for 2; null (keep the current correction) for any other value.
const CorrectionMatrix* SelectEmulation(int index, const EmulationChoice& choice);
