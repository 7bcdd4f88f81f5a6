/*
 * Tests the checks on measured data: XYZ to xyY conversion, the black-level check against the
 * level-17 red, green and blue patches, the search for the first luminance lower than the one
 * before it, and truncation of a luminance for the log.
 */
#include "app/calibrator/display_calibrator_measure_checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

std::vector<XyYValue> Luminances(std::initializer_list<double> values) {
  std::vector<XyYValue> out;
  for (double v : values) out.push_back({0.3, 0.3, v});
  return out;
}

TEST(MeasureChecks, ConvertsXYZToChromaticityAndKeepsLuminance) {
  // The D65 white point: the sum is 303.93, so x = 95.047/303.93 ≈ 0.3127 and y = 100/303.93 ≈
  // 0.3290.
  const XyYValue v = ConvertXYZToxyY(95.047, 100.0, 108.883);
  EXPECT_NEAR(v.x, 0.3127, 1e-4);
  EXPECT_NEAR(v.y, 0.3290, 1e-4);
  EXPECT_EQ(v.Y, 100.0);
  // A zero sum gives 0/0, so x and y are NaN while Y stays 0.
  const XyYValue zero = ConvertXYZToxyY(0, 0, 0);
  EXPECT_TRUE(std::isnan(zero.x));
  EXPECT_TRUE(std::isnan(zero.y));
  EXPECT_EQ(zero.Y, 0.0);
}

TEST(MeasureChecks, BlackLevelFailsOnlyAboveALevel17Patch) {
  struct BlackCase {
    double black, red, green, blue;
    bool tooHigh;
  };
  const BlackCase cases[] = {
      {0.2, 0.5, 1.5, 0.3, false},  {0.5, 0.5, 1.5, 0.3, true},  // above blue
      {0.5, 0.5, 1.5, 0.6, false},                               // equal to red passes
      {0.6, 0.5, 1.5, 0.7, true},   {0.6, 0.7, 0.59, 0.7, true},
      {kNan, 0.1, 0.1, 0.1, false}, {0.5, kNan, kNan, kNan, false},
  };
  // Black fails when it is above any one of the three, i.e. above their minimum, and equal passes.
  // Every comparison with NaN is false, so NaN never fails.
  for (const BlackCase& c : cases) {
    EXPECT_EQ(BlackLevelTooHigh(c.black, c.red, c.green, c.blue), c.tooHigh)
        << c.black << " " << c.red << " " << c.green << " " << c.blue;
  }
}

TEST(MeasureChecks, FindsTheFirstFallingLuminance) {
  struct FallCase {
    std::vector<XyYValue> series;
    int k;
  };
  const FallCase cases[] = {
      {Luminances({0.2, 1.5, 1.4, 1.3}), 1},
      // Two falls: the first is reported, not the larger or the later one.
      {Luminances({0.2, 1.5, 1.4, 9.0, 2.0, 10.0}), 1},
      {Luminances({0.2, 1.5, 1.5, 2.0}), -1},  // equal neighbours pass
      {Luminances({3.0, 1.0, 2.0}), 0},
      {Luminances({0.2, kNan, 0.1}), -1},  // NaN never fails
      {Luminances({0.2}), -1},
      {{}, -1},
  };
  // The result is the index of the earlier reading of the first falling pair, e.g. 1.5 then 1.4 at
  // indices 1 and 2 gives 1. A pair with NaN compares false, and fewer than two readings give -1.
  for (const FallCase& c : cases) EXPECT_EQ(FirstFallingLuminance(c.series), c.k);
}

TEST(MeasureChecks, TruncatesLuminanceForTheLog) {
  // Truncation is toward zero: -0.7 gives 0 and -2.7 gives -2. NaN and a value too large for int
  // give 0.
  EXPECT_EQ(TruncatedLuminance(1.5), 1);
  EXPECT_EQ(TruncatedLuminance(1.4), 1);
  EXPECT_EQ(TruncatedLuminance(-0.7), 0);
  EXPECT_EQ(TruncatedLuminance(-2.7), -2);
  EXPECT_EQ(TruncatedLuminance(kNan), 0);
  EXPECT_EQ(TruncatedLuminance(1e300), 0);
}

}  // namespace
