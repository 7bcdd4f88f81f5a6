/*
 * Implements the engine's 3x3 operations on row-major ColorMatrix values. Each routine that writes
 * a matrix or vector computes into a local first and copies it out at the end. An output that
 * aliases an input therefore still reads the old input. TransformColumns and ConvertRgbToXyz only
 * forward to the product routines.
 */
#include "colormath/matrix_ops.h"

#include <cmath>

double* MultiplyMatrixVector(double out[3], const ColorMatrix& m, const double v[3]) {
  // The local buffer lets out be v itself.
  double r[3];
  for (int row = 0; row < 3; ++row) {
    r[row] = m[3 * row] * v[0] + m[3 * row + 1] * v[1] + m[3 * row + 2] * v[2];
  }
  for (int i = 0; i < 3; ++i) {
    out[i] = r[i];
  }
  return out;
}

bool InvertMatrix(ColorMatrix& out, const ColorMatrix& in) {
  const ColorMatrix& a = in;
  // c0..c2 are the cofactors of the first row, rounded to float; the determinant is their dot
  // product with row 0.
  const float c0 = static_cast<float>(a[4] * a[8] - a[5] * a[7]);
  const float c1 = static_cast<float>(a[5] * a[6] - a[3] * a[8]);
  const float c2 = static_cast<float>(a[3] * a[7] - a[4] * a[6]);
  const double sum = double(c0) * a[0] + double(c1) * a[1] + double(c2) * a[2];
  const float d = static_cast<float>(sum);
  const float threshold = 1e-6f;
  // For example, a determinant of 5e-7 fails and the identity's determinant of 1 passes.
  if (!std::isfinite(d) || (-threshold < d && d < threshold)) {
    return false;
  }
  const float r = 1.0f / d;
  const double rd = r;
  ColorMatrix inv;
  // The first column uses the float reciprocal and is rounded to float again. The other six
  // elements use the same reciprocal widened to double and keep double products.
  inv[0] = static_cast<float>(r * c0);
  inv[3] = static_cast<float>(r * c1);
  inv[6] = static_cast<float>(r * c2);
  inv[1] = (a[7] * a[2] - a[1] * a[8]) * rd;
  inv[2] = (a[1] * a[5] - a[2] * a[4]) * rd;
  inv[4] = (a[0] * a[8] - a[2] * a[6]) * rd;
  inv[5] = (a[2] * a[3] - a[0] * a[5]) * rd;
  inv[7] = (a[6] * a[1] - a[7] * a[0]) * rd;
  inv[8] = (a[0] * a[4] - a[3] * a[1]) * rd;
  // Writing out only after every check leaves out untouched on failure and lets out alias in.
  out = inv;
  return true;
}

bool SetMatrixColumn(ColorMatrix& m, int column, const double v[3]) {
  if (column < 0 || column > 2) {
    return false;
  }
  for (int row = 0; row < 3; ++row) {
    m[3 * row + column] = v[row];
  }
  return true;
}

void MultiplyMatrices(const ColorMatrix& a, const ColorMatrix& b, ColorMatrix& out) {
  // The local r lets out alias a or b.
  ColorMatrix r;
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      // b[col], b[3 + col] and b[6 + col] form column col of b, so each element is row of a times
      // column of b.
      r[3 * row + col] =
          a[3 * row] * b[col] + a[3 * row + 1] * b[3 + col] + a[3 * row + 2] * b[6 + col];
    }
  }
  out = r;
}

// f is a float, so a double factor passed in is rounded before scaling.
double* ScaleVector(double v[3], float f) {
  for (int i = 0; i < 3; ++i) {
    v[i] *= f;
  }
  return v;
}

void TransposeMatrix(const ColorMatrix& in, ColorMatrix& out) {
  ColorMatrix r;
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      r[3 * col + row] = in[3 * row + col];
    }
  }
  out = r;
}

void TransformColumns(const ColorMatrix& in, const ColorMatrix& m, ColorMatrix& out) {
  // m is passed as the left factor, so each column of in is mapped by m.
  MultiplyMatrices(m, in, out);
}

void ConvertRgbToXyz(const double rgb[3], const ColorMatrix& m, double out[3]) {
  MultiplyMatrixVector(out, m, rgb);
}

// Comparisons with NaN are false, so NaN elements pass through unchanged; the return is always 1.
int ClampMatrix(ColorMatrix& m) {
  for (double& e : m) {
    if (e < 0) {
      e = 0;
    } else if (e > 1) {
      e = 1;
    }
  }
  return 1;
}
