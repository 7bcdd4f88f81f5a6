// The AMD, NVIDIA and Intel colour engines, built directly over a data source installed through
// the factory seam: their construction, the records of FillVendorGamut, the colour spaces they
// select and the corrections they hand their drivers, never a value that is not a finite float.
#include <windows.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#include "colorengine/vendor/ati_color_math_display.h"
#include "colorengine/vendor/intel_color_math_display.h"
#include "colorengine/vendor/nvidia_color_math_display.h"
#include "colorengine/vendor/records/nv_color_record_image.h"
#include "colorengine/vendor/records/nv_gamut_answer.h"
#include "colorengine/vendor/records/vendor_gamut_record.h"
#include "colormath/matrix_ops.h"
#include "tests/colorengine/color_source_fixture_win.h"

namespace {

// A colour space whose values 0..8 are a correction, 9..11 an AMD target white and whose
// extra values are NVIDIA's.
ColorSpaceRecord Space(float scale) {
  // Values 0, 4 and 8 are the diagonal, 0.9 times the scale, and the rest 0.02 times the scale; 9
  // to 11 hold the D50 white.
  ColorSpaceRecord record = RecordWithRamp(2000);
  for (int i = 0; i < 9; ++i) record.gamutValues[i] = (i % 4 == 0 ? 0.9f : 0.02f) * scale;
  record.gamutValues[9] = 0.96422f;
  record.gamutValues[10] = 1.0f;
  record.gamutValues[11] = 0.82521f;
  // These are what NVidiaColorMathDisplay takes as its target white once the profile is selected.
  record.extraValues[0] = 0.125f;
  record.extraValues[1] = -0.25f;
  record.extraValues[2] = 0.5f;
  return record;
}

class VendorEngineTest : public ColorEngineTest {
 protected:
  VendorEngineTest() {
    // The device name every engine reports and the device RestoreGammaRamp writes to.
    display_.SetDeviceName("\\\\.\\DISPLAY2");
    // One colour space and a profile of the same values; a test can change the recipe before
    // Started, or before it calls Initialize again, and the engines then read the new recipe.
    factory_.recipe.colorSpaces = {{"Wide", Space(1)}};
    factory_.recipe.colorProfiles = {{"ColorProfileData_Wide", Space(1)}};
  }

  template <class Engine>
  std::unique_ptr<Engine> Started() {
    auto engine = std::make_unique<Engine>(&display_, "EIZ2347");
    // EXPECT rather than ASSERT, so the engine is still returned and the test goes on.
    EXPECT_EQ(engine->Initialize(0), 1);
    return engine;
  }

  ScopedMapSourceFactory factory_;
};

const ColorMatrix kIdentity = IdentityColorMatrix();
// Elements outside [0, 1]: the NVIDIA and Intel records clamp them, AMD takes them as they are.
const ColorMatrix kWild = {1.5, -0.25, 0.5, 0.125, 0.75, 2, -1, 0.375, 1};

}  // namespace

TEST_F(VendorEngineTest, TheVendorConstructorsTakeTheOwnersNamesAndTheirVendorWords) {
  const ATIColorMathDisplay amd(&display_, "EIZ2347");
  const NVidiaColorMathDisplay nvidia(&display_, "EIZ2347");
  const IntelColorMathDisplay intel(&display_, "EIZ2347");
  const VendorColorMathDisplay* engines[] = {&amd, &nvidia, &intel};
  // ATIColorMathDisplay, NVidiaColorMathDisplay and IntelColorMathDisplay in order; each engine
  // carries its word twice.
  const int words[] = {16, 3, 0};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(engines[i]->VendorWord1(), words[i]);
    EXPECT_EQ(engines[i]->VendorWord2(), words[i]);
    EXPECT_EQ(engines[i]->PnpId(), "EIZ2347");
    EXPECT_EQ(engines[i]->DeviceName(), "\\\\.\\DISPLAY2");
    // 2.19921875 is 563 / 256, exact in a float, so equality holds.
    EXPECT_EQ(engines[i]->Gamma(), 2.19921875f);
    // IsColorDataAvailable is not const, so the const engines need the cast.
    EXPECT_TRUE(const_cast<VendorColorMathDisplay*>(engines[i])->IsColorDataAvailable());
  }
  // A display with no device name gives an empty name, not a failure.
  CTestDisplay unnamed;
  EXPECT_EQ(NVidiaColorMathDisplay(&unnamed, "").DeviceName(), "");
}

TEST_F(VendorEngineTest, FillVendorGamutOfTheIdentityAndOfAMatrixOutsideZeroToOne) {
  auto amd = Started<ATIColorMathDisplay>();
  VendorGamutRecord record{};
  ASSERT_EQ(amd->FillVendorGamut(&kIdentity, &record), 1) << "source 64 after Initialize";
  const AmdGamutWords words = UnpackAmdGamut(record);
  // The sRGB chromaticities times 10000, truncated: the float of 0.64 is 0.63999998, giving 6399,
  // and 0.06 gives 599.
  const int32_t expected[8] = {3127, 3289, 6399, 3300, 3000, 6000, 1500, 599};
  EXPECT_EQ(std::memcmp(&words, expected, sizeof(expected)), 0)
      << words.white[0] << " " << words.white[1] << " " << words.red[0] << " " << words.red[1]
      << " " << words.green[0] << " " << words.green[1] << " " << words.blue[0] << " "
      << words.blue[1];
  // Header words at bytes 0 and 12, then both vendor words of ATIColorMathDisplay at 16 and 20.
  EXPECT_EQ(RecordWord(record, 0), 1u);
  EXPECT_EQ(RecordWord(record, 12), 3u);
  EXPECT_EQ(RecordWord(record, 16), 16u);
  EXPECT_EQ(RecordWord(record, 20), 16u);

  auto nvidia = Started<NVidiaColorMathDisplay>();
  auto intel = Started<IntelColorMathDisplay>();
  for (const ColorMatrix* m : {&kIdentity, &kWild}) {
    ASSERT_EQ(nvidia->FillVendorGamut(m, &record), 1);
    const NvColorRecordImage image = NvImageOf(record);
    VendorGamutRecord intelRecord{};
    ASSERT_EQ(intel->FillVendorGamut(m, &intelRecord), 1);
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 3; ++c) {
        // Row r of both records is column r of the matrix, clamped.
        const double v = (*m)[3 * c + r];
        const float clamped = static_cast<float>(v < 0 ? 0 : v > 1 ? 1 : v);
        EXPECT_EQ(image.matrix2[r][c], clamped) << r << c;
        // The Intel floats start at byte 56, four bytes each, row by row.
        EXPECT_EQ(RecordFloat(intelRecord, 56 + 4 * (3 * r + c)), clamped) << r << c;
        // The first NVidia block is always the identity, whatever the matrix.
        EXPECT_EQ(image.matrix1[r][c], r == c ? 1.0f : 0.0f);
      }
      EXPECT_EQ(image.matrix2[r][3], 0.0f);
    }
  }
}

TEST_F(VendorEngineTest, AMatrixThatIsNoFiniteFloatFillsTheIdentityRecordAndFails) {
  ScopedSdkLog log;
  auto amd = Started<ATIColorMathDisplay>();
  auto nvidia = Started<NVidiaColorMathDisplay>();
  auto intel = Started<IntelColorMathDisplay>();
  VendorGamutRecord amdIdentity{}, nvidiaIdentity{}, intelIdentity{};
  ASSERT_EQ(amd->FillVendorGamut(&kIdentity, &amdIdentity), 1);
  ASSERT_EQ(nvidia->FillVendorGamut(&kIdentity, &nvidiaIdentity), 1);
  ASSERT_EQ(intel->FillVendorGamut(&kIdentity, &intelIdentity), 1);
  const double inf = std::numeric_limits<double>::infinity();
  int refused = 0;
  // Each bad value at each diagonal position is tried on all three engines: 4 values by 3
  // positions by 3 engines gives 36 refusals, each logged once.
  for (double bad : {std::numeric_limits<double>::quiet_NaN(), inf, -inf, 1e300}) {
    for (int at : {0, 4, 8}) {
      ColorMatrix m = kWild;
      m[at] = bad;
      SCOPED_TRACE(testing::Message() << bad << " at " << at);
      VendorGamutRecord record;
      // Filling with 0xFF makes a record the engine left alone fail the comparison.
      std::memset(record.bytes, 0xFF, sizeof(record.bytes));
      // A NaN passes the clamp of the NVIDIA and Intel records; an infinity would be clamped
      // into a value the matrix never meant.
      EXPECT_EQ(nvidia->FillVendorGamut(&m, &record), 0);
      // A refusal still writes the full identity record of that engine, byte for byte.
      EXPECT_EQ(std::memcmp(record.bytes, nvidiaIdentity.bytes, sizeof(record.bytes)), 0);
      EXPECT_EQ(intel->FillVendorGamut(&m, &record), 0);
      EXPECT_EQ(std::memcmp(record.bytes, intelIdentity.bytes, sizeof(record.bytes)), 0);
      EXPECT_EQ(amd->FillVendorGamut(&m, &record), 0) << "the AMD display sends nothing then";
      EXPECT_EQ(std::memcmp(record.bytes, amdIdentity.bytes, sizeof(record.bytes)), 0);
      refused += 3;
    }
  }
  EXPECT_EQ(log.Lines("FillVendorGamut: the matrix has a value that is not a finite float").size(),
            static_cast<size_t>(refused));
}

TEST_F(VendorEngineTest, AColourSpaceWithAValueThatIsNoFiniteFloatIsNotSelected) {
  ScopedSdkLog log;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // One profile is bad in the correction, one in the ATIColorMathDisplay white and one in the
  // NVidia extra values.
  ColorSpaceRecord correction = Space(1), amdWhite = Space(1), nvidiaWhite = Space(1);
  correction.gamutValues[4] = nan;
  amdWhite.gamutValues[10] = inf;
  nvidiaWhite.extraValues[1] = -inf;
  factory_.recipe.colorProfiles["ColorProfileData_Correction"] = correction;
  factory_.recipe.colorProfiles["ColorProfileData_AmdWhite"] = amdWhite;
  factory_.recipe.colorProfiles["ColorProfileData_NvidiaWhite"] = nvidiaWhite;
  auto amd = Started<ATIColorMathDisplay>();
  auto nvidia = Started<NVidiaColorMathDisplay>();
  auto intel = Started<IntelColorMathDisplay>();
  ColorMathDisplay* engines[] = {amd.get(), nvidia.get(), intel.get()};
  const char* names[] = {"ColorProfileData_Correction", "ColorProfileData_AmdWhite",
                         "ColorProfileData_NvidiaWhite"};
  for (ColorMathDisplay* engine : engines) {
    // Selecting the good profile first gives a state that each refusal must leave unchanged.
    engine->SelectColorSpace("ColorProfileData_Wide");
    const CorrectionMatrix before = engine->CurrentCorrection();
    float white[3];
    std::memcpy(white, engine->TargetWhite(), sizeof(white));
    for (const char* name : names) {
      engine->SelectColorSpace(name);
      EXPECT_EQ(engine->CurrentCorrection(), before) << name;
      EXPECT_EQ(std::memcmp(white, engine->TargetWhite(), sizeof(white)), 0) << name;
    }
  }
  // Three engines by three names: every engine refuses every bad profile, even one whose bad value
  // lies in a part it never reads.
  EXPECT_EQ(log.Lines("not a finite float, not selected").size(), 9u);
  EXPECT_EQ(log.Lines("SelectColorSpace: ColorProfileData_Correction has").size(), 3u);

  // What the NVIDIA and Intel displays put into their records stays finite.
  NvGamutAnswer answer{};
  // GetGamutAndWhitePoint takes the address of a pointer to the caller's buffer.
  void* buffer = &answer;
  nvidia->GetGamutAndWhitePoint(&buffer);
  for (double v : answer.correction) EXPECT_TRUE(std::isfinite(v));
  for (double v : answer.fourthColumn) EXPECT_EQ(v, 0) << "as for a name not found";
  double intelAnswer[9];
  buffer = intelAnswer;
  intel->GetGamutAndWhitePoint(&buffer);
  for (double v : intelAnswer) EXPECT_TRUE(std::isfinite(v));
}

TEST_F(VendorEngineTest, TheAmdRecordFollowsTheColourTemperatureSource) {
  auto amd = Started<ATIColorMathDisplay>();
  VendorGamutRecord srgb{};
  amd->FillVendorGamut(&kWild, &srgb);
  VendorGamutRecord record{};
  // Source 7 is accepted, yet FillVendorGamut finds no gamut for it and returns 0; the words read
  // back zero.
  EXPECT_EQ(amd->SetColorTemperatureSource(7), 1);
  EXPECT_EQ(amd->ColorTemperatureSource(), 7);
  EXPECT_EQ(amd->FillVendorGamut(&kIdentity, &record), 0) << "source 7 names no gamut";
  const AmdGamutWords zero{};
  const AmdGamutWords words = UnpackAmdGamut(record);
  EXPECT_EQ(std::memcmp(&words, &zero, sizeof(zero)), 0);
  // Sources 0 and 32 take the native primaries of the display information.
  amd->ParseChromaticity(0, "Rx=0.680 Ry=0.310");
  amd->ParseChromaticity(1, "Gx=0.265 Gy=0.690");
  amd->ParseChromaticity(2, "Bx=0.150 By=0.060");
  amd->ParseChromaticity(3, "Wx=0.313 Wy=0.329");
  for (int source : {0, 32}) {
    amd->SetColorTemperatureSource(source);
    ASSERT_EQ(amd->FillVendorGamut(&kIdentity, &record), 1);
    EXPECT_EQ(UnpackAmdGamut(record).red[0], 6800) << source;
    // 0.69 as a float is 0.68999999, so 6899.9999 truncates to 6899.
    EXPECT_EQ(UnpackAmdGamut(record).green[1], 6899) << source << ": 0.69f lies below 0.69";
  }
  // The AMD record takes the matrix unclamped: another than the clamped one gives other words.
  amd->SetColorTemperatureSource(64);
  VendorGamutRecord clamped{};
  ColorMatrix inRange = kWild;
  ClampMatrix(inRange);
  amd->FillVendorGamut(&inRange, &clamped);
  // Different bytes for the clamped matrix show ATIColorMathDisplay does not clamp.
  EXPECT_NE(std::memcmp(srgb.bytes, clamped.bytes, sizeof(srgb.bytes)), 0);

  NVidiaColorMathDisplay nvidia(&display_, "");
  // NVidiaColorMathDisplay and IntelColorMathDisplay refuse the source and return 0.
  EXPECT_EQ(nvidia.SetColorTemperatureSource(7), 0);
  IntelColorMathDisplay intel(&display_, "");
  EXPECT_EQ(intel.SetColorTemperatureSource(7), 0);
}

TEST_F(VendorEngineTest, TheFirstAmdAnswerAfterInitializeReportsTheDefaultWhite) {
  auto amd = Started<ATIColorMathDisplay>();
  float answer[8] = {};
  void* buffer = answer;
  EXPECT_TRUE(amd->GetGamutAndWhitePoint(&buffer));
  // The answer holds red, green, blue and white as x, y pairs. From the default white, x =
  // 0.95019746 / 3.03674476 = 0.3129 and y = 1 / 3.03674476 = 0.3293.
  EXPECT_NEAR(answer[6], 0.3129f, 1e-6);
  EXPECT_NEAR(answer[7], 0.3293f, 1e-6);
  EXPECT_FLOAT_EQ(amd->TargetWhite()[0], 0.95019746f);
  EXPECT_FLOAT_EQ(amd->TargetWhite()[1], 1.0f);
  EXPECT_FLOAT_EQ(amd->TargetWhite()[2], 1.0865473f);
  // The identity correction on the sRGB panel of the source: the sRGB primaries.
  EXPECT_NEAR(answer[0], 0.64, 1e-3);
  EXPECT_NEAR(answer[1], 0.33, 1e-3);
  EXPECT_NEAR(answer[4], 0.15, 1e-3);
  EXPECT_NEAR(answer[5], 0.06, 1e-3);

  // A colour space brings its correction and white; the next answer reports that white and a
  // primary whose column has no sum as 0, 0.
  ColorSpaceRecord dark = Space(1);
  // Values 0, 3 and 6 are column 0 of the correction, so the red primary sums to zero and is
  // reported as 0, 0.
  for (int i : {0, 3, 6}) dark.gamutValues[i] = 0;
  factory_.recipe.colorProfiles["ColorProfileData_Dark"] = dark;
  // Initialize again so the engine reads the profile just added to the recipe.
  amd->Initialize(0);
  amd->SelectColorSpace("ColorProfileData_Dark");
  EXPECT_FLOAT_EQ(amd->TargetWhite()[2], 0.82521f);
  amd->GetGamutAndWhitePoint(&buffer);
  EXPECT_EQ(answer[0], 0.0f);
  EXPECT_EQ(answer[1], 0.0f);
  // From the D50 white of values 9 to 11: 0.96422 / 2.78943 = 0.3457 and 1 / 2.78943 = 0.3585.
  EXPECT_NEAR(answer[6], 0.3457, 1e-4);
  EXPECT_NEAR(answer[7], 0.3585, 1e-4);
}

TEST_F(VendorEngineTest, AnUnknownColourSpaceChangesNothing) {
  auto amd = Started<ATIColorMathDisplay>();
  auto nvidia = Started<NVidiaColorMathDisplay>();
  auto intel = Started<IntelColorMathDisplay>();
  ColorMathDisplay* engines[] = {amd.get(), nvidia.get(), intel.get()};
  for (ColorMathDisplay* engine : engines) {
    engine->SelectColorSpace("ColorProfileData_Wide");
    EXPECT_FLOAT_EQ(engine->CurrentCorrection()[0], 0.9f);
    const CorrectionMatrix correction = engine->CurrentCorrection();
    float white[3];
    std::memcpy(white, engine->TargetWhite(), sizeof(white));
    engine->SelectColorSpace("ColorProfileData_Narrow");
    engine->SelectColorSpace("Wide");  // a colour-space key, not a profile name
    EXPECT_EQ(engine->CurrentCorrection(), correction);
    EXPECT_EQ(std::memcmp(white, engine->TargetWhite(), sizeof(white)), 0);
  }
  // Each engine takes its white from a different place: ATIColorMathDisplay from values 9 to 11,
  // NVidiaColorMathDisplay from the extra values, and IntelColorMathDisplay keeps the D65 white.
  EXPECT_FLOAT_EQ(amd->TargetWhite()[0], 0.96422f);
  EXPECT_FLOAT_EQ(nvidia->TargetWhite()[1], -0.25f) << "NVIDIA takes the extra values";
  EXPECT_FLOAT_EQ(intel->TargetWhite()[0], 0.95047f) << "Intel keeps the white";

  // Without colour spaces nothing is selectable, profiles or not.
  factory_.recipe.colorSpaces.clear();
  intel->Initialize(0);
  intel->SelectColorSpace("ColorProfileData_Wide");
  // After the re-initialize, even a profile present in the recipe is not selectable, and the
  // correction is the identity.
  EXPECT_EQ(intel->CurrentCorrection(), ToCorrectionMatrix(IdentityColorMatrix()));
}

TEST_F(VendorEngineTest, TheNvidiaAnswerCarriesTheSelectedExtraValuesAsDoubles) {
  auto nvidia = Started<NVidiaColorMathDisplay>();
  NvGamutAnswer answer;
  // The 0xFF filling shows that every field checked was written.
  std::memset(&answer, 0xFF, sizeof(answer));
  void* buffer = &answer;
  auto expectFourth = [&](double a, double b, double c) {
    EXPECT_TRUE(nvidia->GetGamutAndWhitePoint(&buffer));
    EXPECT_EQ(answer.fourthColumn[0], a);
    EXPECT_EQ(answer.fourthColumn[1], b);
    EXPECT_EQ(answer.fourthColumn[2], c);
  };
  expectFourth(0, 0, 0);  // the D65 target white never reaches the answer
  EXPECT_EQ(answer.correction[0], 1.0);
  EXPECT_EQ(answer.correction[1], 0.0);
  nvidia->SelectColorSpace("ColorProfileData_Wide");
  // A selected profile brings its extra values, widened to doubles.
  expectFourth(0.125, -0.25, 0.5);
  for (int i = 0; i < 9; ++i)
    EXPECT_EQ(answer.correction[i], static_cast<double>(Space(1).gamutValues[i]));
  nvidia->SelectColorSpace("ColorProfileData_Narrow");
  // An unknown name clears the extra values but keeps the correction.
  expectFourth(0, 0, 0);
  EXPECT_EQ(answer.correction[0], static_cast<double>(0.9f)) << "the correction stays";
  nvidia->SelectColorSpace("ColorProfileData_Wide");
  // Initialize also resets the extra values after a selection.
  nvidia->Initialize(0);
  expectFourth(0, 0, 0);
}

TEST_F(VendorEngineTest, RestoreGammaRampWritesTheDefaultRampToTheOwnersDevice) {
  auto nvidia = Started<NVidiaColorMathDisplay>();
  nvidia->ApplyGammaRamp("ColorProfileData_Wide");
  // Clearing drops the apply write, so only the restore is counted.
  gdi_.Writes().clear();
  EXPECT_EQ(nvidia->RestoreGammaRamp(), 1);
  ASSERT_EQ(gdi_.Writes().size(), 1u);
  EXPECT_EQ(gdi_.Writes()[0].device, "\\\\.\\DISPLAY2");
  EXPECT_EQ(gdi_.Writes()[0].ramp.channel[1][255], 65535);
  // A linear ramp of 257 per step: step 255 gives 65535 and step 1 gives 257. The live ramp holds
  // the same, so step 128 gives 32896.
  EXPECT_EQ(gdi_.Writes()[0].ramp.channel[2][1], 257);
  EXPECT_EQ(nvidia->LiveRamp().channel[0][128], 257 * 128);
}
