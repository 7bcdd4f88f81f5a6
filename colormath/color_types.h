// Value types shared by the colour mathematics: matrices, chromaticity sets and gamma ramps.
#pragma once

#include <array>
#include <cstdint>

// 3x3 matrix, row-major (element 3*r + c is row r, column c), applied to column vectors.
using ColorMatrix = std::array<double, 9>;
// Single-precision form of a ColorMatrix, as handed to the GPU back-ends.
using CorrectionMatrix = std::array<float, 9>;

static_assert(sizeof(ColorMatrix) == 72, "ColorMatrix is 9 doubles");
static_assert(sizeof(CorrectionMatrix) == 36, "CorrectionMatrix is 9 floats");

// Chromaticities x, y of red, green, blue and the white point.
struct GamutXy {
  float rx, ry;
  float gx, gy;
  float bx, by;
  float wx, wy;
};
static_assert(sizeof(GamutXy) == 32, "GamutXy is 8 floats");

// x, y, Y of red, green, blue and the white point. Y is carried but no matrix uses it.
struct GamutXyY {
  float rx, ry, rY;
  float gx, gy, gY;
  float bx, by, bY;
  float wx, wy, wY;
};
static_assert(sizeof(GamutXyY) == 48, "GamutXyY is 12 floats");

// 3 x 256 unsigned 16-bit entries, red then green then blue, in the GDI layout.
struct GammaRamp {
  std::uint16_t channel[3][256];
};
static_assert(sizeof(GammaRamp) == 1536, "GammaRamp is 3 x 256 16-bit entries");

// Identity ramp: entry i holds 257 * i in each channel.
GammaRamp IdentityGammaRamp();
// True when every entry of every channel is 0 (a ramp that shows nothing but black).
bool IsAllZero(const GammaRamp& ramp);

// Whether `value` is a finite number that a float holds (a larger one would become an infinity):
// what a double must be before it may stand as a float in a record.
bool FitsFloat(double value);

CorrectionMatrix ToCorrectionMatrix(const ColorMatrix& m);
ColorMatrix ToColorMatrix(const CorrectionMatrix& m);
ColorMatrix IdentityColorMatrix();
