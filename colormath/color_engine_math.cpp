/*
 * Holds the stateful side of the colour mathematics. SetGamutXyY and SetGamut both reduce their
 * gamut to red, green, blue and white chromaticities and go through SetWorkingGamut. That builds
 * the working matrix through the member BuildRgbToXyzMatrix, which passes lastWhite_ as the
 * builder's white output, and then inverts it.
 */
#include "colormath/color_engine_math.h"

#include "colormath/matrix_ops.h"
#include "colormath/rgb_to_xyz.h"

bool ColorEngineMath::SetGamutXyY(const GamutXyY& g) {
  const double red[2] = {g.rx, g.ry};
  return SetWorkingGamut(red, g.gx, g.gy, g.bx, g.by, g.wx, g.wy);
}

bool ColorEngineMath::SetGamut(const GamutXy& g) {
  const double red[2] = {g.rx, g.ry};
  return SetWorkingGamut(red, g.gx, g.gy, g.bx, g.by, g.wx, g.wy);
}

bool ColorEngineMath::BuildRgbToXyzMatrix(ColorMatrix& out, const double red[2], double gx,
                                          double gy, double bx, double by, double wx, double wy) {
  return ::BuildRgbToXyzMatrix(out, red, gx, gy, bx, by, wx, wy, lastWhite_);
}

void ColorEngineMath::Reset() {
  working_.fill(0);
  workingInverse_.fill(0);
  lastWhite_[0] = lastWhite_[1] = lastWhite_[2] = 0;
}

bool ColorEngineMath::SetWorkingGamut(const double red[2], double gx, double gy, double bx,
                                      double by, double wx, double wy) {
  // The builder's own result is not checked; only the inversion decides the return value.
  BuildRgbToXyzMatrix(working_, red, gx, gy, bx, by, wx, wy);
  if (!InvertMatrix(workingInverse_, working_)) {
    workingInverse_.fill(0);
    return false;
  }
  return true;
}
