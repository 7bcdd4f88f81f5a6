/*
 * Tests PanelModel, which turns 8-bit RGB levels into XYZ readings from a LabPanel's black and
 * white luminance, chromaticities and per-channel gamma. It also tests NativePatch, which gives
 * the RGB of each patch index. TestPanel gives each channel a different gamma, so the checks can
 * tell the channels apart. The tests cover the end points, the primaries, the rise along each
 * patch series, the patch order, exact overrides and seeded noise.
 */
#include "sim/lab/panel_model.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

LabPanel TestPanel() {
  LabPanel p;
  p.blackLuminance = 0.3;
  p.whiteLuminance = 180.0;
  p.gamma[0] = 2.0;
  p.gamma[1] = 2.2;
  p.gamma[2] = 2.4;
  return p;
}

TEST(PanelModel, EndPointsAreBlackAndWhite) {
  const LabPanel p = TestPanel();
  const PanelModel model(p);
  const Xyz black = model.Measure(0, 0, 0);
  const Xyz white = model.Measure(255, 255, 255);
  EXPECT_NEAR(p.blackLuminance, black.y, 1e-9);
  EXPECT_NEAR(p.whiteLuminance, white.y, 1e-9);
  const double sum = white.x + white.y + white.z;
  EXPECT_NEAR(p.white[0], white.x / sum, 1e-9);
  EXPECT_NEAR(p.white[1], white.y / sum, 1e-9);
  const double blackSum = black.x + black.y + black.z;
  // Black keeps the white point's chromaticity; only its x is compared.
  EXPECT_NEAR(p.white[0], black.x / blackSum, 1e-9);
}

TEST(PanelModel, PrimariesHaveTheirChromaticityAndGamma) {
  const LabPanel p = TestPanel();
  LabPanel noBlack = p;
  noBlack.blackLuminance = 0.0;
  // With zero black, a primary's reading holds that channel alone. For red, with gamma 2.0, level
  // 128 gives (128/255)^2, about 0.252 of full red.
  const PanelModel model(noBlack);
  const double* xy[3] = {p.red, p.green, p.blue};
  double ySum = 0;
  for (int c = 0; c < 3; ++c) {
    const uint8_t l[3] = {uint8_t(c == 0 ? 255 : 0), uint8_t(c == 1 ? 255 : 0),
                          uint8_t(c == 2 ? 255 : 0)};
    const Xyz v = model.Measure(l[0], l[1], l[2]);
    const double s = v.x + v.y + v.z;
    EXPECT_NEAR(xy[c][0], v.x / s, 1e-9) << c;
    EXPECT_NEAR(xy[c][1], v.y / s, 1e-9) << c;
    ySum += v.y;
    const uint8_t h[3] = {uint8_t(c == 0 ? 128 : 0), uint8_t(c == 1 ? 128 : 0),
                          uint8_t(c == 2 ? 128 : 0)};
    EXPECT_NEAR(std::pow(128 / 255.0, p.gamma[c]), model.Measure(h[0], h[1], h[2]).y / v.y, 1e-9)
        << c;
  }
  EXPECT_NEAR(p.whiteLuminance, ySum, 1e-9);
}

TEST(PanelModel, RisesAlongEverySeriesOfTheNativePatches) {
  const PanelModel model(TestPanel());
  double previous = -1;
  for (int i = 0; i < kPatchCount; ++i) {
    const PatchRgb p = NativePatch(i);
    const double y = model.Measure(p.r, p.g, p.b).y;
    // Patches 16, 31 and 46 open the red, green and blue series, which start near black and are
    // dimmer than the patch before them. So the comparison restarts from black there.
    if (i == 16 || i == 31 || i == 46)
      previous = model.Measure(0, 0, 0).y;  // each colour series starts from black
    EXPECT_GT(y, previous) << "patch " << i;
    previous = y;
  }
}

TEST(PanelModel, PatchSequence) {
  struct Case {
    int index;
    PatchRgb rgb;
  };
  // Patch 0 is black, 1 to 15 are grey, 16 to 30 red, 31 to 45 green and 46 to 60 blue, in steps
  // of 17. Index 61 and index -1 both give black.
  const Case cases[] = {{0, {0, 0, 0}},    {1, {17, 17, 17}}, {15, {255, 255, 255}},
                        {16, {17, 0, 0}},  {30, {255, 0, 0}}, {31, {0, 17, 0}},
                        {45, {0, 255, 0}}, {46, {0, 0, 17}},  {60, {0, 0, 255}},
                        {61, {0, 0, 0}},   {-1, {0, 0, 0}}};
  for (const Case& c : cases) {
    const PatchRgb p = NativePatch(c.index);
    EXPECT_EQ(c.rgb.r, p.r) << c.index;
    EXPECT_EQ(c.rgb.g, p.g) << c.index;
    EXPECT_EQ(c.rgb.b, p.b) << c.index;
  }
}

TEST(PanelModel, OverridesReplaceAndNoiseIsSeeded) {
  LabPanel p = TestPanel();
  p.overrides.push_back({{170, 0, 0}, {1.0, 0.5, 0.25}});
  const PanelModel exact(p);
  const Xyz o = exact.Measure(170, 0, 0);
  EXPECT_EQ(1.0, o.x);
  EXPECT_EQ(0.5, o.y);
  EXPECT_EQ(0.25, o.z);

  p.noise = true;
  p.noiseSeed = 42;
  p.noiseAmplitude = 0.01;
  const PanelModel noisy(p), again(p);
  LabPanel other = p;
  other.noiseSeed = 43;
  const PanelModel otherSeed(other);
  const PanelModel clean(TestPanel());
  int differs = 0;
  for (int i = 0; i < kPatchCount; ++i) {
    const PatchRgb c = NativePatch(i);
    const double y = noisy.Measure(c.r, c.g, c.b).y;
    EXPECT_EQ(y, again.Measure(c.r, c.g, c.b).y);
    // Patch 25 is red 170, the overridden level, so its reading is not compared with the clean
    // model.
    if (i != 25) {
      EXPECT_NEAR(1.0, y / clean.Measure(c.r, c.g, c.b).y, 0.01 + 1e-12) << i;
    }
    if (y != otherSeed.Measure(c.r, c.g, c.b).y) ++differs;
  }
  // The same seed repeats every reading, while another seed changes more than 50 of them.
  EXPECT_GT(differs, 50);
}

}  // namespace
