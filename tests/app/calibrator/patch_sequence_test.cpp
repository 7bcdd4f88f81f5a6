/*
 * Tests how the calibration patches are ordered and addressed. BuildPatchSeries gives the levels
 * of one series, and BuildPatchSteps lays the series out as display steps. PatchColorRef packs a
 * patch for GDI, and NativeRecordEntry maps each step to the record entry its reading fills.
 */
#include "app/calibrator/patch_sequence.h"

#include <gtest/gtest.h>

namespace {

TEST(PatchSequence, SeriesHoldTheirLevels) {
  const std::vector<Patch> grey = BuildPatchSeries(PatchSeries::kGrey);
  // Grey has sixteen levels, from 0 to 255 in steps of 17, the first being black. The colour
  // series start at 17 and have fifteen levels each.
  ASSERT_EQ(grey.size(), 16u);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(grey[i].r, 17.0 * i);
    EXPECT_EQ(grey[i].g, 17.0 * i);
    EXPECT_EQ(grey[i].b, 17.0 * i);
  }
  struct ColourCase {
    PatchSeries series;
    double r, g, b;  // 1 where the channel carries the level
  };
  const ColourCase cases[] = {
      {PatchSeries::kRed, 1, 0, 0}, {PatchSeries::kGreen, 0, 1, 0}, {PatchSeries::kBlue, 0, 0, 1}};
  for (const ColourCase& c : cases) {
    const std::vector<Patch> patches = BuildPatchSeries(c.series);
    ASSERT_EQ(patches.size(), 15u);
    for (int i = 0; i < 15; ++i) {
      const double level = 17.0 * (i + 1);
      EXPECT_EQ(patches[i].r, c.r * level);
      EXPECT_EQ(patches[i].g, c.g * level);
      EXPECT_EQ(patches[i].b, c.b * level);
    }
  }
}

TEST(PatchSequence, StepsRunGreyRedGreenBlueWithBlackLinesBeforeColours) {
  const std::vector<PatchStep> steps = BuildPatchSteps();
  ASSERT_EQ(steps.size(), static_cast<size_t>(kPatchSteps));
  int lines = 0;
  int blackSteps = 0;
  for (size_t i = 0; i < steps.size(); ++i) {
    const PatchStep& s = steps[i];
    // A step marked blackLineFirst counts for two lines. So 16 + 15 + 15 + 15 = 61 steps, plus the
    // three marked steps that start red, green and blue, must equal kEucLines.
    lines += s.blackLineFirst ? 2 : 1;
    blackSteps += s.isBlack ? 1 : 0;
    const PatchSeries expected = i < 16   ? PatchSeries::kGrey
                                 : i < 31 ? PatchSeries::kRed
                                 : i < 46 ? PatchSeries::kGreen
                                          : PatchSeries::kBlue;
    EXPECT_EQ(s.series, expected) << i;
    EXPECT_EQ(s.blackLineFirst, i == 16 || i == 31 || i == 46) << i;
  }
  EXPECT_EQ(lines, kEucLines);
  EXPECT_EQ(blackSteps, 1);
  EXPECT_TRUE(steps[0].isBlack);
}

TEST(PatchSequence, ColorRefPacksRedGreenBlue) {
  struct RefCase {
    Patch patch;
    uint32_t ref;
  };
  // Red lands in the low byte and blue in the third, as in a COLORREF. Fractional levels are
  // truncated, so 17.9 packs as 0x11, not 0x12.
  const RefCase cases[] = {{{255, 0, 0}, 0x0000FFu},  {{0, 17, 0}, 0x001100u},
                           {{0, 0, 255}, 0xFF0000u},  {{136, 136, 136}, 0x888888u},
                           {{17.9, 0, 0}, 0x000011u}, {{0, 0, 0}, 0u}};
  for (const RefCase& c : cases) EXPECT_EQ(PatchColorRef(c.patch), c.ref) << c.patch.r;
}

TEST(PatchSequence, EachStepHasItsOwnRecordEntry) {
  NativeDataRecord record = ZeroNativeDataRecord();
  const std::vector<PatchStep> steps = BuildPatchSteps();
  for (size_t i = 0; i < steps.size(); ++i) {
    // Each entry's Y must still be zero when its step is reached, and is then set to the step
    // number. Any entry shared by two steps therefore fails.
    NativeXyY* entry = NativeRecordEntry(record, steps[i]);
    ASSERT_NE(entry, nullptr) << i;
    EXPECT_EQ(entry->Y, 0.0f) << "entry used twice at step " << i;
    entry->Y = static_cast<float>(i + 1);
  }
  EXPECT_EQ(record.black.Y, 1.0f);
  // Step 0 is the black patch, so grey steps 1 to 15 fill grey[0] to grey[14]. Red then begins at
  // step 16, which stores 17.
  EXPECT_EQ(record.grey[0].Y, 2.0f);    // grey 17
  EXPECT_EQ(record.grey[14].Y, 16.0f);  // grey 255
  EXPECT_EQ(record.red[0].Y, 17.0f);
  EXPECT_EQ(record.green[14].Y, 46.0f);
  EXPECT_EQ(record.blue[14].Y, 61.0f);
}

TEST(PatchSequence, StepsOutsideTheSequenceHaveNoEntry) {
  NativeDataRecord record = ZeroNativeDataRecord();
  // Grey index 16 and red index 15 lie one past the end of their series, and -1 lies before the
  // start. Each gives no entry.
  const PatchStep outside[] = {{PatchSeries::kGrey, 16, {}, false, false},
                               {PatchSeries::kGrey, -1, {}, false, false},
                               {PatchSeries::kRed, 15, {}, false, false},
                               {PatchSeries::kBlue, -1, {}, false, false}};
  for (const PatchStep& s : outside) EXPECT_EQ(NativeRecordEntry(record, s), nullptr) << s.index;
}

}  // namespace
