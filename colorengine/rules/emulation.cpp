/*
 * Builds emulation matrices as the product of a gamut matrix and the inverse native D65 matrix,
 * and picks one of the prepared matrices by the low byte of an emulation index.
 */
#include "colorengine/rules/emulation.h"

#include "colormath/matrix_ops.h"

CorrectionMatrix EmulationMatrix(const ColorMatrix& gamutMatrix,
                                 const ColorMatrix& nativeD65Inverse) {
  ColorMatrix product;
  TransformColumns(gamutMatrix, nativeD65Inverse, product);
  return ToCorrectionMatrix(product);
}

const CorrectionMatrix* SelectEmulation(int index, const EmulationChoice& choice) {
  // Only the low byte counts: 0x102 selects sRGB, and 0x104 gives null.
  switch (index & 0xFF) {
    case 0:
    case 3:
      return choice.identity;
    case 1:
      return choice.adobeRgb;
    case 2:
      return choice.srgb;
    default:
      return nullptr;
  }
}
