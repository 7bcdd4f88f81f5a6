// 3x3 matrix arithmetic of the colour engine. Vectors are 3 doubles; every output may alias an
// input.
#pragma once

#include "colormath/color_types.h"

// out = m * v; returns out.
double* MultiplyMatrixVector(double out[3], const ColorMatrix& m, const double v[3]);

// Cofactor inverse with the first-row cofactors, the determinant and its reciprocal in single
// precision. False, with out untouched, when the determinant (as a float) lies strictly between
// -1e-6 and 1e-6 or is not a finite number.
bool InvertMatrix(ColorMatrix& out, const ColorMatrix& in);

// Column `column` of m := v. False, with m untouched, for a column outside 0..2.
bool SetMatrixColumn(ColorMatrix& m, int column, const double v[3]);

// out = a * b.
void MultiplyMatrices(const ColorMatrix& a, const ColorMatrix& b, ColorMatrix& out);

// Each component of v multiplied by f in place; returns v.
double* ScaleVector(double v[3], float f);

void TransposeMatrix(const ColorMatrix& in, ColorMatrix& out);

// Each column of in multiplied by m: out = m * in.
void TransformColumns(const ColorMatrix& in, const ColorMatrix& m, ColorMatrix& out);

// out = m * rgb.
void ConvertRgbToXyz(const double rgb[3], const ColorMatrix& m, double out[3]);

// Elements below 0 become 0, above 1 become 1; NaN stays. Returns 1.
int ClampMatrix(ColorMatrix& m);
