// The role table of one gamut: its RGB->XYZ matrix adapted to the eleven illuminants and to the
// panel's native white, and the inverses of those twelve matrices.
#pragma once

#include <array>

#include "colorengine/rules/illuminants.h"
#include "colormath/color_engine_math.h"
#include "colormath/color_types.h"

struct RoleTable {
  // Roles 0 to 11, then their inverses in the same order.
  std::array<ColorMatrix, 2 * kRoleCount> matrices{};

  const ColorMatrix& Role(int role) const { return matrices[role]; }
  const ColorMatrix& Inverse(int role) const { return matrices[kRoleCount + role]; }
};

// A gamut's matrix, its inverse and its role table.
struct GamutTable {
  ColorMatrix matrix{};
  ColorMatrix inverse{};
  RoleTable roles;
};

// Builds the table of `gamut` through `math`, whose working pair and last white are then the
// gamut's. Role 11 is adapted to `nativeWhite`, or is the matrix itself when `nativeWhite` is
// null (the native table). An inverse that does not exist stays zero.
void BuildGamutTable(ColorEngineMath& math, const GamutXy& gamut, const double* nativeWhite,
                     GamutTable& out);

// True when `gamut` gives a matrix and a native role table of finite numbers: not all zero, no
// white with y = 0, no collinear primaries, no value that is not finite.
bool IsUsableNativeGamut(const GamutXy& gamut);

bool AllFinite(const ColorMatrix& m);
bool AllFinite(const GamutTable& table);
