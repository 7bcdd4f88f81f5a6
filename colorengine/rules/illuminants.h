// The eleven standard illuminants of the colour engine and the roles of its matrix tables.
#pragma once

#include <array>

constexpr int kIlluminantCount = 11;

// White of an illuminant as XYZ with Y = 1. The values are the single-precision roundings of
// the tabulated decimals.
struct Illuminant {
  const char* name;
  double white[3];
};

// In table order: D65, D50, A, B, C, D55, D75, E, F2, F7, F11.
const std::array<Illuminant, kIlluminantCount>& Illuminants();

// The white of the illuminant `name`, or null for a name not in the table.
const double* IlluminantWhite(const char* name);

// A role table holds 12 matrices: roles 0 to 10 adapted to an illuminant each, role 11 to the
// panel's native white (the native table: the native matrix itself).
constexpr int kRoleCount = 12;
constexpr int kNativeWhiteRole = 11;
constexpr int kD65Role = 8;

// The illuminant each of the roles 0 to 10 is adapted to: A, F11, F2, B, D50, E, D55, F7, D65,
// C, D75.
const char* RoleIlluminantName(int role);
