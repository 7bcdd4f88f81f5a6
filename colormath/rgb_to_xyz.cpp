/*
 * Derives the RGB-to-XYZ matrix from primary and white chromaticities. The primaries' xyz columns
 * are inverted and applied to the white's XYZ to get one scale per primary. Those scales then
 * multiply the columns.
 */
#include "colormath/rgb_to_xyz.h"

#include <cmath>

#include "colormath/matrix_ops.h"

namespace {

bool AllFinite(std::initializer_list<double> values) {
  for (double v : values) {
    if (!std::isfinite(v)) {
      return false;
    }
  }
  return true;
}

// Both outputs are zeroed, so a failing call never leaves them half-written.
bool Fail(ColorMatrix& out, double white[3]) {
  out.fill(0);
  white[0] = white[1] = white[2] = 0;
  return false;
}

ColorMatrix PrimariesMatrix(const double red[2], double gx, double gy, double bx, double by) {
  const double xs[3] = {red[0], gx, bx};
  const double ys[3] = {red[1], gy, by};
  ColorMatrix p;
  for (int k = 0; k < 3; ++k) {
    p[k] = xs[k];
    p[3 + k] = ys[k];
    // z = 1 - x - y makes each column the primary's xyz, which sums to 1.
    p[6 + k] = 1 - xs[k] - ys[k];
  }
  return p;
}

}  // namespace

bool BuildRgbToXyzMatrix(ColorMatrix& out, const double red[2], double gx, double gy, double bx,
                         double by, double wx, double wy, double white[3]) {
  if (!AllFinite({red[0], red[1], gx, gy, bx, by, wx, wy}) || wy == 0) {
    return Fail(out, white);
  }
  const ColorMatrix p = PrimariesMatrix(red, gx, gy, bx, by);
  // This is the white's XYZ at Y = 1; x = 0.3127, y = 0.329 gives about (0.9505, 1, 1.0891).
  const double w[3] = {wx / wy, 1, (1 - wx - wy) / wy};
  ColorMatrix inverse;
  // A tiny nonzero wy can still make wx / wy or the z term overflow to infinity.
  if (!AllFinite({w[0], w[2]}) || !InvertMatrix(inverse, p)) {
    return Fail(out, white);
  }
  for (int i = 0; i < 3; ++i) {
    white[i] = w[i];
  }
  double s[3];
  // s solves p * s = w, so scaling column k by s[k] makes out * (1, 1, 1) equal w.
  MultiplyMatrixVector(s, inverse, w);
  for (int row = 0; row < 3; ++row) {
    for (int k = 0; k < 3; ++k) {
      out[3 * row + k] = p[3 * row + k] * s[k];
    }
  }
  // This inversion only tests the diagonal's determinant s0·s1·s2 against the threshold. Its
  // result is discarded, and out already holds the scaled matrix.
  const ColorMatrix scale = {s[0], 0, 0, 0, s[1], 0, 0, 0, s[2]};
  ColorMatrix unused;
  return InvertMatrix(unused, scale);
}
