// The engine's ramp writes: which ramp reaches which GDI device, and that none is all zero.
#include <windows.h>
#include <gtest/gtest.h>

#include <cstring>

#include "sdk/gdi_ramp_table.h"
#include "tests/colorengine/color_engine_fixture_win.h"

namespace {

class GammaRampTest : public ColorEngineTest {
 protected:
  GammaRampTest() {
    factory_.recipe.colorSpaces = {{"sRGB", RecordWithRamp(1000)}};
    factory_.recipe.colorProfiles = {{"ColorProfileData_sRGB", RecordWithRamp(1000)},
                                     {"ColorProfileData_Black", RecordWithRamp(0)}};
    EXPECT_EQ(engine_.Initialize(0), 1);
  }

  const std::vector<RecordedRampWrite>& Writes() const { return gdi_.Writes(); }

  ScopedMapSourceFactory factory_;
};

bool RampIs(const GammaRamp& ramp, std::uint16_t entry) {
  return ramp.channel[0][0] == entry && ramp.channel[1][128] == entry &&
         ramp.channel[2][255] == entry;
}

}  // namespace

TEST_F(GammaRampTest, AFoundRecordsRampGoesToTheDefaultDeviceWhileTheNameIsEmpty) {
  EXPECT_EQ(engine_.ApplyGammaRamp("ColorProfileData_sRGB"), 1);
  ASSERT_EQ(Writes().size(), 1u);
  EXPECT_EQ(Writes()[0].device, "\\\\.\\Display1");
  EXPECT_TRUE(RampIs(Writes()[0].ramp, 1000));
  EXPECT_TRUE(RampIs(engine_.LiveRamp(), 1000));

  engine_.SetDeviceName("\\\\.\\DISPLAY2");
  // A name not in the map writes the live ramp again.
  EXPECT_EQ(engine_.ApplyGammaRamp("ColorProfileData_Unknown"), 1);
  ASSERT_EQ(Writes().size(), 2u);
  EXPECT_EQ(Writes()[1].device, "\\\\.\\DISPLAY2");
  EXPECT_TRUE(RampIs(Writes()[1].ramp, 1000));
}

TEST_F(GammaRampTest, AnAllZeroRampIsNeverWritten) {
  // Right after Initialize the live ramp is all zero: an unknown name writes nothing.
  EXPECT_EQ(engine_.ApplyGammaRamp("ColorProfileData_Unknown"), 0);
  EXPECT_TRUE(Writes().empty());
  ASSERT_EQ(engine_.ApplyGammaRamp("ColorProfileData_sRGB"), 1);
  // A found record whose ramp is all zero writes nothing and keeps the live ramp.
  EXPECT_EQ(engine_.ApplyGammaRamp("ColorProfileData_Black"), 0);
  EXPECT_EQ(Writes().size(), 1u);
  EXPECT_TRUE(RampIs(engine_.LiveRamp(), 1000));
  // The colour-profile map is keyed by the full profile name.
  EXPECT_EQ(engine_.ApplyGammaRamp("sRGB"), 1);
  EXPECT_EQ(Writes().size(), 2u);
}

TEST_F(GammaRampTest, ResetCorrectionWritesTheDefaultRampAndSetsTheWhiteByMode) {
  const float d65[3] = {0.95047f, 1, 1.08883f};
  const float black[3] = {0, 0, 0};
  for (int mode : {0, 1, 2, 7}) {
    engine_.SelectEmulationMatrix(2);
    const ColorMatrix m = {0.5, 0, 0, 0, 0.5, 0, 0, 0, 0.5};
    const double rgb[3] = {0.5, 0.5, 0.5};
    engine_.SetCorrectionMatrix(&m, rgb);
    const float set[3] = {engine_.TargetWhite()[0], engine_.TargetWhite()[1],
                          engine_.TargetWhite()[2]};
    const float* expected = mode == 1 ? d65 : mode == 2 ? black : set;
    engine_.SetResetWhiteMode(mode);
    gdi_.Writes().clear();
    EXPECT_EQ(engine_.ResetCorrection(), 1);
    ASSERT_EQ(Writes().size(), 1u);
    EXPECT_EQ(Writes()[0].device, "\\\\.\\Display1");
    EXPECT_EQ(std::memcmp(&Writes()[0].ramp, &engine_.DefaultRamp(), sizeof(GammaRamp)), 0);
    EXPECT_EQ(engine_.CurrentCorrection(), ToCorrectionMatrix(IdentityColorMatrix()));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(engine_.TargetWhite()[i], expected[i]) << mode;
  }
}

TEST_F(GammaRampTest, ResetCorrectionBeforeInitializeWritesTheIdentityRamp) {
  TestColorEngine fresh(&display_);
  fresh.SetDeviceName("\\\\.\\DISPLAY3");
  gdi_.Writes().clear();
  fresh.ResetCorrection();
  ASSERT_EQ(Writes().size(), 1u);
  EXPECT_EQ(Writes()[0].device, "\\\\.\\DISPLAY3");
  EXPECT_EQ(Writes()[0].ramp.channel[1][255], 65535);
  EXPECT_EQ(Writes()[0].ramp.channel[1][1], 257);
}

TEST_F(GammaRampTest, WithoutADeviceContextNothingIsWritten) {
  GdiRampTable noDc = GdiRampSeam().Current();
  noDc.createDc = [](const char*) -> void* { return nullptr; };
  ScopedReplacement<GdiRampTable> gdi(GdiRampSeam(), noDc);
  EXPECT_EQ(engine_.ApplyGammaRamp("ColorProfileData_sRGB"), 0);
  EXPECT_EQ(engine_.ResetCorrection(), 0);
}

// The real GDI calls get the engine's device and ramp, and what SetDeviceGammaRamp answers
// (FALSE under Xvfb, which has no gamma ramps; TRUE where GDI takes the ramp) is the result.
TEST_F(GammaRampTest, TheRealGdiWriteGetsTheDeviceAndTheRampAndItsAnswerIsTheResult) {
  ScopedGdiRampRecorder real(ScopedGdiRampRecorder::kPassingThrough);
  engine_.SetDeviceName("\\\\.\\DISPLAY1");
  const int applied = engine_.ApplyGammaRamp("ColorProfileData_sRGB");
  ASSERT_EQ(real.Writes().size(), 1u) << "the real device context did not open";
  EXPECT_EQ(real.Writes()[0].device, "\\\\.\\DISPLAY1");
  EXPECT_TRUE(RampIs(real.Writes()[0].ramp, 1000));
  EXPECT_EQ(applied, real.Writes()[0].result);

  const int reset = engine_.ResetCorrection();
  ASSERT_EQ(real.Writes().size(), 2u);
  EXPECT_EQ(real.Writes()[1].device, "\\\\.\\DISPLAY1");
  EXPECT_EQ(std::memcmp(&real.Writes()[1].ramp, &engine_.DefaultRamp(), sizeof(GammaRamp)), 0);
  EXPECT_EQ(reset, real.Writes()[1].result);
  EXPECT_TRUE(Writes().empty()) << "the fixture's recorder saw none of it";
}
