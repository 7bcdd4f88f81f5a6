/*
 * Performs Bradford chromatic adaptation. Both whites are taken into cone space, a diagonal scale
 * of destination over source cone response is formed, and the matrix inverse*scale*cone is applied
 * to the colour. AdaptPrimaries runs this on each column of a primaries matrix, rebuilding the
 * adaptation matrix once per column.
 */
#include "colormath/chromatic_adaptation.h"

#include <cmath>
#include <limits>

#include "colormath/matrix_ops.h"

const ColorMatrix& BradfordMatrix() {
  static const ColorMatrix m = {0.8951f, 0.2664f, -0.1614f, -0.7502f, 1.7135f,
                                0.0367f, 0.0389f, -0.0685f, 1.0296f};
  return m;
}

const ColorMatrix& BradfordInverse() {
  static const ColorMatrix m = {0.9869929f, -0.1470543f, 0.1599627f, 0.4323053f, 0.5183603f,
                                0.0492912f, -0.0085287f, 0.0400428f, 0.9684867f};
  return m;
}

void AdaptColor(const double srcWhite[3], const double xyz[3], const double dstWhite[3],
                double out[3]) {
  double s[3];
  double d[3];
  MultiplyMatrixVector(s, BradfordMatrix(), srcWhite);
  MultiplyMatrixVector(d, BradfordMatrix(), dstWhite);
  // scale starts as all zeros, and only its diagonal (indices 0, 4 and 8) is set below.
  ColorMatrix scale{};
  for (int k = 0; k < 3; ++k) {
    // A zero source response becomes infinity, so the single finiteness check catches it together
    // with overflow and NaN.
    scale[4 * k] = s[k] == 0 ? std::numeric_limits<double>::infinity() : d[k] / s[k];
    if (!std::isfinite(scale[4 * k])) {
      out[0] = out[1] = out[2] = std::numeric_limits<double>::quiet_NaN();
      return;
    }
  }
  ColorMatrix left;
  ColorMatrix adapt;
  MultiplyMatrices(BradfordInverse(), scale, left);
  MultiplyMatrices(left, BradfordMatrix(), adapt);
  MultiplyMatrixVector(out, adapt, xyz);
}

void AdaptPrimaries(const ColorMatrix& in, const double srcWhite[3], ColorMatrix& out,
                    const double dstWhite[3]) {
  // The columns are collected in r and out is assigned at the end, so in and out may be the same
  // matrix.
  ColorMatrix r;
  for (int col = 0; col < 3; ++col) {
    const double column[3] = {in[col], in[3 + col], in[6 + col]};
    double adapted[3];
    AdaptColor(srcWhite, column, dstWhite, adapted);
    SetMatrixColumn(r, col, adapted);
  }
  out = r;
}
