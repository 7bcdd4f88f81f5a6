/*
 * Holds the white of each illuminant and the order in which roles map to illuminants. Look-up by
 * name is a linear, exact, case-sensitive strcmp; look-up by role indexes the array after a bounds
 * check.
 */
#include "colorengine/rules/illuminants.h"

#include <cstring>

namespace {

// Rounds to float and widens back to double, so each stored white equals its single-precision
// value.
constexpr double F(double value) { return static_cast<float>(value); }

const std::array<Illuminant, kIlluminantCount> kIlluminants = {{
    {"D65", {F(0.95047), 1, F(1.08883)}},
    {"D50", {F(0.96422), 1, F(0.82521)}},
    {"A", {F(1.09850), 1, F(0.35585)}},
    {"B", {F(0.99072), 1, F(0.85223)}},
    {"C", {F(0.98074), 1, F(1.18232)}},
    {"D55", {F(0.95682), 1, F(0.92149)}},
    {"D75", {F(0.94972), 1, F(1.22638)}},
    {"E", {1, 1, 1}},
    {"F2", {F(0.99186), 1, F(0.67393)}},
    {"F7", {F(0.95041), 1, F(1.08747)}},
    {"F11", {F(1.00962), 1, F(0.64350)}},
}};

// Role order differs from table order: role 8 is D65, in line with kD65Role.
const char* const kRoleIlluminants[kNativeWhiteRole] = {"A",   "F11", "F2",  "B", "D50", "E",
                                                        "D55", "F7",  "D65", "C", "D75"};

}  // namespace

const std::array<Illuminant, kIlluminantCount>& Illuminants() { return kIlluminants; }

const double* IlluminantWhite(const char* name) {
  for (const Illuminant& illuminant : kIlluminants) {
    // strcmp requires `name` to be non-null.
    if (std::strcmp(illuminant.name, name) == 0) return illuminant.white;
  }
  return nullptr;
}

const char* RoleIlluminantName(int role) {
  if (role < 0 || role >= kNativeWhiteRole) return nullptr;
  return kRoleIlluminants[role];
}
