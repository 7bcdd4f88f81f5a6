/*
 * Builds the gamut tables in the engine's order and checks their role matrices, the inverses, the
 * emulation matrix, the choice between emulations and the test that a native gamut can give a
 * matrix at all. BuildTables must build the native table first, because the white it leaves in the
 * math object is the target the sRGB and AdobeRgbGamut tables adapt kNativeWhiteRole to. A role is
 * checked by applying it to (1, 1, 1), which sums each row into the XYZ of full white, and
 * comparing that with the illuminant the role names.
 */
#include "colorengine/rules/role_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "colorengine/rules/emulation.h"
#include "colorengine/rules/illuminants.h"
#include "colorengine/rules/standard_gamuts.h"
#include "colormath/matrix_ops.h"

namespace {

// The three tables the engine builds, in its order: native first, its white then the target of
// role 11 of the other two.
struct EngineTables {
  GamutTable native;
  GamutTable srgb;
  GamutTable adobeRgb;
  // Copied out right after the native build, before the same math object builds the other two
  // tables.
  double nativeWhite[3];
};

EngineTables BuildTables(const GamutXy& nativeGamut) {
  ColorEngineMath math;
  EngineTables t;
  // With no target white, the native table's kNativeWhiteRole is its own matrix.
  BuildGamutTable(math, nativeGamut, nullptr, t.native);
  std::copy(math.LastWhite(), math.LastWhite() + 3, t.nativeWhite);
  BuildGamutTable(math, SrgbGamut(), t.nativeWhite, t.srgb);
  BuildGamutTable(math, AdobeRgbGamut(), t.nativeWhite, t.adobeRgb);
  return t;
}

// Row sums of the matrix must equal the white within 1e-6.
void ExpectMapsWhiteTo(const ColorMatrix& m, const double* white, const std::string& what) {
  const double ones[3] = {1, 1, 1};
  double out[3];
  MultiplyMatrixVector(out, m, ones);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(out[i], white[i], 1e-6) << what << " component " << i;
}

// A panel gamut wider than sRGB, with a white off D65.
const GamutXy kWidePanel = {0.6645f, 0.3196f, 0.2274f, 0.6690f, 0.1426f, 0.0706f, 0.3202f, 0.3313f};

}  // namespace

TEST(IlluminantTest, EveryRoleNamesAnIlluminantOfTheTableAndEachOnce) {
  std::set<std::string> names;
  // Each role below kNativeWhiteRole must name an illuminant that IlluminantWhite finds, and the
  // count of distinct names must equal kIlluminantCount.
  for (int role = 0; role < kNativeWhiteRole; ++role) {
    const char* name = RoleIlluminantName(role);
    ASSERT_NE(name, nullptr) << role;
    EXPECT_NE(IlluminantWhite(name), nullptr) << name;
    names.insert(name);
  }
  EXPECT_EQ(names.size(), static_cast<size_t>(kIlluminantCount));
  // Out-of-range roles, kNativeWhiteRole among them, give no name rather than a white.
  EXPECT_EQ(RoleIlluminantName(kNativeWhiteRole), nullptr);
  EXPECT_EQ(RoleIlluminantName(-1), nullptr);
  EXPECT_EQ(std::string(RoleIlluminantName(kD65Role)), "D65");
  EXPECT_EQ(IlluminantWhite("D93"), nullptr);
  // The whites are the single-precision roundings of the tabulated values.
  EXPECT_EQ(IlluminantWhite("A")[0], static_cast<double>(1.09850f));
  EXPECT_EQ(IlluminantWhite("F11")[2], static_cast<double>(0.64350f));
}

TEST(RoleTableTest, EachRoleMapsWhiteToTheIlluminantItNames) {
  // An sRGB panel, a wide panel with its white off D65, and the built-in sRGB gamut.
  for (const GamutXy& panel : {SrgbGamut(), kWidePanel, BuiltInSrgbGamut()}) {
    const EngineTables t = BuildTables(panel);
    const GamutTable* tables[3] = {&t.native, &t.srgb, &t.adobeRgb};
    for (const GamutTable* table : tables) {
      for (int role = 0; role < kNativeWhiteRole; ++role) {
        ExpectMapsWhiteTo(table->roles.Role(role), IlluminantWhite(RoleIlluminantName(role)),
                          std::string("role ") + RoleIlluminantName(role));
      }
    }
    ExpectMapsWhiteTo(t.srgb.roles.Role(kNativeWhiteRole), t.nativeWhite, "sRGB role 11");
    ExpectMapsWhiteTo(t.adobeRgb.roles.Role(kNativeWhiteRole), t.nativeWhite, "Adobe role 11");
    // Compared exactly: the native table's kNativeWhiteRole is the same matrix, not a recomputed
    // one.
    EXPECT_EQ(t.native.roles.Role(kNativeWhiteRole), t.native.matrix);
    ExpectMapsWhiteTo(t.native.matrix, t.nativeWhite, "native matrix");
  }
}

TEST(RoleTableTest, InversesFollowTheRolesInTheSameOrder) {
  const EngineTables t = BuildTables(kWidePanel);
  // Every role up to kRoleCount, kNativeWhiteRole included, times its inverse must give the
  // identity within 1e-5.
  for (int role = 0; role < kRoleCount; ++role) {
    ColorMatrix product;
    MultiplyMatrices(t.native.roles.Role(role), t.native.roles.Inverse(role), product);
    const ColorMatrix identity = IdentityColorMatrix();
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(product[i], identity[i], 1e-5) << role << "/" << i;
  }
}

TEST(EmulationTest, SrgbOnAnSrgbPanelIsTheIdentityWithinTheWhiteDifference) {
  const EngineTables t = BuildTables(SrgbGamut());
  const CorrectionMatrix emulation =
      EmulationMatrix(t.srgb.matrix, t.native.roles.Inverse(kD65Role));
  const ColorMatrix identity = IdentityColorMatrix();
  double largest = 0;
  for (int i = 0; i < 9; ++i) {
    // An sRGB target on an sRGB panel stays within 3e-4 of the identity in every element.
    EXPECT_NEAR(emulation[i], identity[i], 3e-4) << i;
    largest = std::max(largest, std::fabs(emulation[i] - identity[i]));
  }
  // The panel white from (0.3127, 0.329) is not exactly the D65 of the table.
  EXPECT_GT(largest, 0);
  // Adobe RGB is wider than sRGB: its emulation on an sRGB panel is no identity.
  const CorrectionMatrix adobe =
      EmulationMatrix(t.adobeRgb.matrix, t.native.roles.Inverse(kD65Role));
  double adobeLargest = 0;
  for (int i = 0; i < 9; ++i) {
    adobeLargest = std::max(adobeLargest, std::fabs(adobe[i] - identity[i]));
  }
  // A target wider than the panel must move at least one element by more than 0.01.
  EXPECT_GT(adobeLargest, 1e-2);
}

TEST(EmulationTest, TheLowByteOfTheIndexChooses) {
  // The numbers only make the three objects differ; the check compares addresses.
  const CorrectionMatrix identity{1}, adobe{2}, srgb{3};
  const EmulationChoice choice{&identity, &adobe, &srgb};
  const struct {
    int index;
    const CorrectionMatrix* expected;
  } cases[] = {{0, &identity},     {3, &identity}, {1, &adobe},  {2, &srgb},     {0x102, &srgb},
               {0x100, &identity}, {4, nullptr},   {5, nullptr}, {255, nullptr}, {-1, nullptr}};
  for (const auto& c : cases) EXPECT_EQ(SelectEmulation(c.index, choice), c.expected) << c.index;
}

TEST(NativeGamutCheckTest, GamutsThatGiveNoMatrixAreUnusable) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    const char* what;
    GamutXy gamut;
  } unusable[] = {
      {"all zero", GamutXy{}},
      {"collinear primaries", {0.1f, 0.1f, 0.2f, 0.2f, 0.3f, 0.3f, 0.3127f, 0.329f}},
      {"white with y = 0", {0.64f, 0.33f, 0.30f, 0.60f, 0.15f, 0.06f, 0.3127f, 0}},
      {"NaN red x", {nan, 0.33f, 0.30f, 0.60f, 0.15f, 0.06f, 0.3127f, 0.329f}},
      {"infinite white x", {0.64f, 0.33f, 0.30f, 0.60f, 0.15f, 0.06f, inf, 0.329f}},
      {"huge white", {0.64f, 0.33f, 0.30f, 0.60f, 0.15f, 0.06f, 3e38f, 1e-38f}},
  };
  for (const auto& c : unusable) EXPECT_FALSE(IsUsableNativeGamut(c.gamut)) << c.what;
  // The standard gamuts and the wide panel must all pass.
  for (const GamutXy& g : {SrgbGamut(), BuiltInSrgbGamut(), AdobeRgbGamut(), kWidePanel}) {
    EXPECT_TRUE(IsUsableNativeGamut(g));
  }
}
