/*
 * Builds a gamut's role table. ColorEngineMath turns the gamut into a matrix and a white, and each
 * role is that matrix adapted from this white to an illuminant or to the native white. The second
 * half holds their inverses. IsUsableNativeGamut builds a native table and checks every value for
 * finiteness.
 */
#include "colorengine/rules/role_table.h"

#include <cmath>

#include "colormath/chromatic_adaptation.h"
#include "colormath/matrix_ops.h"

void BuildGamutTable(ColorEngineMath& math, const GamutXy& gamut, const double* nativeWhite,
                     GamutTable& out) {
  math.SetGamut(gamut);
  out.matrix = math.WorkingMatrix();
  out.inverse = math.WorkingInverse();
  // The white is read after SetGamut, since the adaptation starts from the gamut's own white.
  const double* white = math.LastWhite();
  for (int role = 0; role < kNativeWhiteRole; ++role) {
    AdaptPrimaries(out.matrix, white, out.roles.matrices[role],
                   IlluminantWhite(RoleIlluminantName(role)));
  }
  ColorMatrix& own = out.roles.matrices[kNativeWhiteRole];
  if (nativeWhite == nullptr) {
    own = out.matrix;
  } else {
    AdaptPrimaries(out.matrix, white, own, nativeWhite);
  }
  for (int role = 0; role < kRoleCount; ++role) {
    ColorMatrix& inverse = out.roles.matrices[kRoleCount + role];
    // A role matrix without an inverse leaves that inverse all zero rather than holding earlier
    // values.
    if (!InvertMatrix(inverse, out.roles.matrices[role])) inverse.fill(0);
  }
}

bool AllFinite(const ColorMatrix& m) {
  for (double e : m) {
    if (!std::isfinite(e)) return false;
  }
  return true;
}

bool AllFinite(const GamutTable& table) {
  if (!AllFinite(table.matrix) || !AllFinite(table.inverse)) return false;
  for (const ColorMatrix& m : table.roles.matrices) {
    if (!AllFinite(m)) return false;
  }
  return true;
}

bool IsUsableNativeGamut(const GamutXy& gamut) {
  ColorEngineMath math;
  // A gamut that SetGamut rejects is unusable before any table is built.
  if (!math.SetGamut(gamut)) return false;
  GamutTable table;
  BuildGamutTable(math, gamut, nullptr, table);
  const double* white = math.LastWhite();
  return AllFinite(table) && std::isfinite(white[0]) && std::isfinite(white[2]);
}
