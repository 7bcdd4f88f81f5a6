// The engine built on its data: Initialize's results, the tables through the engine, the
// unusable native gamut, the target white, the emulations and the chromaticity texts.
#include <windows.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "colorengine/rules/standard_gamuts.h"
#include "colormath/matrix_ops.h"
#include "tests/colorengine/color_source_fixture_win.h"

namespace {

// Named wrapper so that a failing EXPECT reads as a check of one table.
bool Finite(const GamutTable& t) { return AllFinite(t); }

// Checks the three gamut tables, every value of both emulation matrices and the three native-white
// components, so that a NaN anywhere in the engine's derived data shows up.
void ExpectFiniteTables(const ColorMathDisplay& engine) {
  EXPECT_TRUE(Finite(engine.NativeTable()));
  EXPECT_TRUE(Finite(engine.SrgbTable()));
  EXPECT_TRUE(Finite(engine.AdobeRgbTable()));
  for (float v : engine.SrgbEmulation()) EXPECT_TRUE(std::isfinite(v));
  for (float v : engine.AdobeRgbEmulation()) EXPECT_TRUE(std::isfinite(v));
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(std::isfinite(engine.NativeWhite()[i]));
}

// A matrix whose product with RGB (1,1,1) equals `white` maps full white onto that white point;
// the identity matrix, for example, gives (1,1,1).
void ExpectWhite(const ColorMatrix& m, const double* white, const char* what) {
  const double ones[3] = {1, 1, 1};
  double out[3];
  MultiplyMatrixVector(out, m, ones);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(out[i], white[i], 1e-6) << what << " " << i;
}

}  // namespace

TEST_F(ColorEngineTest, InitializeInAnEmptyFolderEndsWithoutDataAndWithFiniteTables) {
  // Before Initialize the engine reports data as available; after an empty-folder Initialize it
  // does not.
  EXPECT_TRUE(engine_.IsColorDataAvailable());
  EXPECT_EQ(engine_.Initialize(5), 1);
  EXPECT_FALSE(engine_.IsColorDataAvailable());
  EXPECT_EQ(engine_.ColorMode(), 5);
  ExpectFiniteTables(engine_);
  // The target white is the D65 XYZ white (0.95047, 1, 1.08883) when no data was loaded.
  EXPECT_FLOAT_EQ(engine_.TargetWhite()[0], 0.95047f);
  EXPECT_FLOAT_EQ(engine_.TargetWhite()[1], 1.0f);
  EXPECT_FLOAT_EQ(engine_.TargetWhite()[2], 1.08883f);
  EXPECT_EQ(engine_.ColorTemperatureSource(), 64);
  for (int c = 0; c < 3; ++c) {
    // The default ramp is linear: entry i holds 257 * i, so entry 0 is 0 and entry 255 is 65535.
    for (int i = 0; i < 256; ++i) ASSERT_EQ(engine_.DefaultRamp().channel[c][i], 257 * i);
  }
  EXPECT_TRUE(IsAllZero(engine_.LiveRamp()));
  EXPECT_EQ(engine_.CurrentCorrection(), ToCorrectionMatrix(IdentityColorMatrix()));
  // The source without data reports built-in sRGB.
  EXPECT_FLOAT_EQ(engine_.NativeGamut().wx, 0.313f);
  EXPECT_FLOAT_EQ(engine_.SrgbXyY().gY, 0.7152f);
  EXPECT_EQ(engine_.GetGamutCount(), 0);
  EXPECT_TRUE(gdi_.Writes().empty());
  // Exact comparison with the float literal widened to double shows that the stored value keeps
  // float precision.
  EXPECT_EQ(engine_.IlluminantWhites()[2][0], static_cast<double>(1.09850f));
}

TEST_F(ColorEngineTest, TheEngineTablesOfAnSrgbPanel) {
  // The factory must exist before Initialize so that the engine's source is a MapColorSource.
  ScopedMapSourceFactory factory;
  factory.recipe.gamut = SrgbGamut();
  factory.recipe.gamutNames = {"Matrix_sRGB", "Matrix_Adobe"};
  ASSERT_EQ(engine_.Initialize(0), 1);
  EXPECT_TRUE(engine_.IsColorDataAvailable());
  EXPECT_EQ(engine_.GetGamutCount(), 2);
  const ColorMatrix identity = IdentityColorMatrix();
  // With a native gamut equal to sRGB, the sRGB emulation comes out close to the identity matrix.
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(engine_.SrgbEmulation()[i], identity[i], 3e-4) << i;
  EXPECT_EQ(engine_.NativeTable().roles.Role(kNativeWhiteRole), engine_.NativeTable().matrix);
  const GamutTable* tables[3] = {&engine_.NativeTable(), &engine_.SrgbTable(),
                                 &engine_.AdobeRgbTable()};
  for (const GamutTable* table : tables) {
    // Every role below kNativeWhiteRole must take full white to the white of its role's
    // illuminant.
    for (int role = 0; role < kNativeWhiteRole; ++role) {
      ExpectWhite(table->roles.Role(role), IlluminantWhite(RoleIlluminantName(role)),
                  RoleIlluminantName(role));
    }
  }
  ExpectWhite(engine_.SrgbTable().roles.Role(kNativeWhiteRole), engine_.NativeWhite(), "sRGB 11");
}

TEST_F(ColorEngineTest, ANativeGamutWithoutAMatrixBuildsOnBuiltInSrgb) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const GamutXy unusable[] = {
      GamutXy{},
      {0.1f, 0.1f, 0.2f, 0.2f, 0.3f, 0.3f, 0.3127f, 0.329f},
      {0.64f, 0.33f, 0.30f, 0.60f, 0.15f, 0.06f, 0.3127f, 0},
      {0.64f, nan, 0.30f, 0.60f, 0.15f, 0.06f, 0.3127f, 0.329f},
      {0.64f, 0.33f, 0.30f, 0.60f, -inf, 0.06f, 0.3127f, 0.329f},
  };
  for (const GamutXy& gamut : unusable) {
    // ry, bx and wy differ between all five cases, which tells the failing case apart: for
    // example, "0 0 0" is the all-zero gamut and "0.33 -inf 0.329" is the infinity.
    SCOPED_TRACE(testing::Message() << gamut.ry << " " << gamut.bx << " " << gamut.wy);
    ScopedSdkLog log;
    ScopedMapSourceFactory factory;
    factory.recipe.gamut = gamut;
    // A fresh engine, factory and log for each case keep one case's state and log lines out of the
    // next.
    TestColorEngine engine(&display_);
    ASSERT_EQ(engine.Initialize(0), 1);
    EXPECT_FALSE(engine.IsColorDataAvailable());
    // The source's own flag is left as it reported it.
    EXPECT_TRUE(factory.last->CColorDataObject::IsDataAvailable());
    ExpectFiniteTables(engine);
    const GamutXy builtIn = BuiltInSrgbGamut();
    // A byte comparison, so the native gamut must be the built-in sRGB values exactly, not merely
    // close to them.
    EXPECT_EQ(std::memcmp(&engine.NativeGamut(), &builtIn, sizeof(GamutXy)), 0);
    engine.SetTargetWhiteRgb(1, 1, 1);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(std::isfinite(engine.TargetWhite()[i]));
    EXPECT_EQ(log.Lines("gives no matrix; built-in sRGB serves in its place").size(), 1u);
  }
}

TEST_F(ColorEngineTest, ANativeTableSetFromAnUnusableGamutStaysFinite) {
  ASSERT_EQ(engine_.Initialize(0), 1);
  ScopedSdkLog log;
  engine_.SetNativeGamut(GamutXy{});
  ExpectFiniteTables(engine_);
  GamutXyY xyY{};
  engine_.SetNativeGamutXyY(xyY);
  ExpectFiniteTables(engine_);
  // Each of the two setters falls back once, which gives two log lines; the usable sRGB gamut
  // after them adds none.
  EXPECT_EQ(log.Lines("built-in sRGB serves in its place").size(), 2u);
  engine_.SetNativeGamut(SrgbGamut());
  EXPECT_EQ(log.Lines("built-in sRGB serves in its place").size(), 2u) << "a usable gamut is used";
}

TEST_F(ColorEngineTest, TheTargetWhiteOfAnRgbGoesThroughTheNativeMatrixAtD65) {
  ASSERT_EQ(engine_.Initialize(0), 1);
  EXPECT_EQ(engine_.SetTargetWhiteRgb(1, 1, 1), 1);
  const double* d65 = IlluminantWhite("D65");
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(engine_.TargetWhite()[i], d65[i], 1e-6);
  // Chromaticity x is X / (X + Y + Z) and y is Y / (X + Y + Z) of the target white.
  const double sum = d65[0] + d65[1] + d65[2];
  EXPECT_NEAR(engine_.TargetWhiteX(), d65[0] / sum, 1e-6);
  EXPECT_NEAR(engine_.TargetWhiteY(), d65[1] / sum, 1e-6);
  // Black gives X + Y + Z = 0, and x and y are reported as 0 rather than the result of a division
  // by zero.
  EXPECT_EQ(engine_.SetTargetWhiteRgb(0, 0, 0), 1);
  EXPECT_EQ(engine_.TargetWhiteX(), 0);
  EXPECT_EQ(engine_.TargetWhiteY(), 0);

  const ColorMatrix m = {0.5, 0, 0, 0, 0.5, 0, 0, 0, 0.5};
  const double rgb[3] = {0.5, 0.5, 0.5};
  engine_.SetCorrectionMatrix(&m, rgb);
  EXPECT_EQ(engine_.CurrentCorrection()[0], 0.5f);
  EXPECT_NEAR(engine_.TargetWhite()[1], 0.5, 1e-6);
  double out[9];
  // GetGamutAndWhitePoint takes the address of a pointer to the caller's nine doubles.
  void* buffer = out;
  EXPECT_TRUE(engine_.GetGamutAndWhitePoint(&buffer));
  // The doubles written back hold the matrix just set: its centre entry is 0.5 and an off-diagonal
  // entry is 0.
  EXPECT_EQ(out[4], 0.5);
  EXPECT_EQ(out[1], 0);
}

TEST_F(ColorEngineTest, SelectEmulationMatrixByIndex) {
  ASSERT_EQ(engine_.Initialize(0), 1);
  const CorrectionMatrix identity = ToCorrectionMatrix(IdentityColorMatrix());
  // Index 1 and index 5 both select the Adobe RGB emulation, 0x102 selects sRGB and 3 selects the
  // identity.
  engine_.SelectEmulationMatrix(1);
  EXPECT_EQ(engine_.CurrentCorrection(), engine_.AdobeRgbEmulation());
  engine_.SelectEmulationMatrix(5);
  EXPECT_EQ(engine_.CurrentCorrection(), engine_.AdobeRgbEmulation());
  engine_.SelectEmulationMatrix(0x102);
  EXPECT_EQ(engine_.CurrentCorrection(), engine_.SrgbEmulation());
  engine_.SelectEmulationMatrix(3);
  EXPECT_EQ(engine_.CurrentCorrection(), identity);
  // Confirms that Adobe RGB differs from the identity, so the identity check above is not vacuous.
  EXPECT_NE(engine_.AdobeRgbEmulation(), identity);
}

TEST_F(ColorEngineTest, ChromaticityTextsFillTheNativePrimaries) {
  GamutXyY primaries{};
  engine_.SetPrimaries({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  EXPECT_EQ(engine_.AppliedPrimaries().wY, 12);
  // Index 0 with an R text fills the red pair, index 3 with a W text fills white y, and index 7
  // with a G text leaves green x at 0.
  EXPECT_EQ(engine_.ParseChromaticity(0, "Rx 0.640 - Ry 0.330"), 0);
  EXPECT_EQ(engine_.ParseChromaticity(3, "Wx 0.313 - Wy 0.329"), 0);
  EXPECT_EQ(engine_.ParseChromaticity(7, "Gx 0.300 - Gy 0.600"), 0);
  // The native primaries come from the parsed texts, not from the values given to SetPrimaries.
  EXPECT_EQ(engine_.GetNativePrimaries(&primaries), 1);
  EXPECT_FLOAT_EQ(primaries.rx, 0.640f);
  EXPECT_FLOAT_EQ(primaries.ry, 0.330f);
  EXPECT_FLOAT_EQ(primaries.wy, 0.329f);
  EXPECT_EQ(primaries.gx, 0);
  // A text with only Ry resets red x to 0, so each parse replaces the whole pair.
  EXPECT_EQ(engine_.ParseChromaticity(0, "Ry 0.5"), 0);
  engine_.GetNativePrimaries(&primaries);
  EXPECT_EQ(primaries.rx, 0);
  EXPECT_FLOAT_EQ(primaries.ry, 0.5f);
}

TEST_F(ColorEngineTest, BothProfileTypeMappingsOverTheWholeTable) {
  // Both mappings must agree on every code from 0 to 15; for example, code 3 gives 1 and code 12
  // gives 0.
  const int expected[16] = {2, 3, 5, 1, 2, 2, 3, 4, 2, 3, 6, 5, 0, 7, 8, 0};
  for (int code = 0; code < 16; ++code) {
    EXPECT_EQ(engine_.MapColorProfileType(code), expected[code]) << code;
    EXPECT_EQ(engine_.MapColorProfileTypeAlt(code), expected[code]) << code;
  }
}

TEST_F(ColorEngineTest, TheEnginesOwnBookkeeping) {
  EXPECT_EQ(engine_.SetPnPID("ABC1234"), 1);
  EXPECT_EQ(engine_.SetExtraName("x"), 1);
  EXPECT_EQ(engine_.SetTransferType(2), 1);
  // Every setter here reports 1 except SetColorTemperatureSource(32), which reports 0.
  EXPECT_EQ(engine_.SetColorTemperatureSource(32), 0);
  EXPECT_TRUE(engine_.SetResetWhiteMode(1));
  // Before Initialize there is no holder to ask.
  EXPECT_FALSE(engine_.LoadNativeGamut());
  std::vector<std::string> names = {"kept"};
  EXPECT_FALSE(engine_.GetColorProfileNames(names));
  // A failed query leaves the caller's list as it was.
  EXPECT_EQ(names, std::vector<std::string>{"kept"});
  EXPECT_EQ(engine_.GetColorProfileType("x"), -1);
  char name[100] = {};
  EXPECT_EQ(engine_.GetColorDataSourceName(name), 0);
}
