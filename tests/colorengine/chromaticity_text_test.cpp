/*
 * Checks that chromaticity texts are parsed into x and y values. First, the texts come from an
 * EDID carrying sRGB chromaticities. Each parsed pair must match the EDID's decoded values within
 * 5e-4, since the text holds three decimals, and parsing into a GamutXyY must leave the Y fields
 * untouched. Then hand-written texts show the parse rules: one separator of any kind follows a
 * key, only five characters are read, and a key that is absent or has nothing after it yields 0.
 * Kinds outside 0 to 3 return false and write nothing.
 */
#include "colorengine/rules/chromaticity_text.h"

#include <gtest/gtest.h>

#include "sdk/edid/edid_decode.h"
#include "tests/edid/edid_fixture.h"

namespace {

// Only the chromaticity bytes are set; the rest of the block is zero.
EdidBlock SrgbEdid() {
  EdidBlock edid{};
  edid_fixture::SetSrgbChromaticity(edid);
  return edid;
}

}  // namespace

TEST(ChromaticityTextTest, ReadsTheDisplayInformationTextsOfEveryColour) {
  const EdidBlock edid = SrgbEdid();
  const EdidColour colours[4] = {EdidColour::kRed, EdidColour::kGreen, EdidColour::kBlue,
                                 EdidColour::kWhite};
  GamutXyY primaries{};
  // The Y fields start at 7, so the checks at the end show that only x and y are written.
  primaries.rY = primaries.gY = primaries.bY = primaries.wY = 7;
  for (int kind = 0; kind < 4; ++kind) {
    const std::string text = EdidChromaticityText(edid, colours[kind]);
    double x = 0, y = 0;
    EdidChromaticity(edid, colours[kind], &x, &y);
    float px = -1, py = -1;
    ASSERT_TRUE(ParseChromaticityText(kind, text, &px, &py)) << text;
    // The text holds three decimals.
    EXPECT_NEAR(px, x, 5e-4) << text;
    EXPECT_NEAR(py, y, 5e-4) << text;
    ASSERT_TRUE(ParseChromaticityInto(kind, text, primaries));
  }
  EXPECT_FLOAT_EQ(primaries.rx, 0.640f);
  EXPECT_FLOAT_EQ(primaries.ry, 0.330f);
  EXPECT_FLOAT_EQ(primaries.gy, 0.600f);
  EXPECT_FLOAT_EQ(primaries.bx, 0.150f);
  EXPECT_FLOAT_EQ(primaries.wy, 0.329f);
  // Y stays as it was.
  EXPECT_EQ(primaries.rY, 7);
  EXPECT_EQ(primaries.wY, 7);
}

TEST(ChromaticityTextTest, AbsentKeysShortTextsAndOtherKinds) {
  float x = -1, y = -1;
  const struct {
    int kind;
    const char* text;
    float x;
    float y;
  } cases[] = {
      {0, "Rx:0.640 Ry:0.330", 0.640f, 0.330f},     // any one separator
      {0, "Ry 0.330", 0, 0.330f},                   // no Rx
      {1, "Rx 0.640 - Ry 0.330", 0, 0},             // the green keys are absent
      {3, "Wx 0.31", 0.31f, 0},                     // fewer than five characters
      {2, "Bx", 0, 0},                              // nothing after the key
      {2, "Bx 0.1500000 - By 0.06", 0.15f, 0.06f},  // only five characters are read
      {3, "", 0, 0},
  };
  // x and y are not reset between cases. A 0 that follows a 0.640 therefore shows that a missing
  // key writes 0 rather than leaving the old value.
  for (const auto& c : cases) {
    ASSERT_TRUE(ParseChromaticityText(c.kind, c.text, &x, &y)) << c.text;
    EXPECT_FLOAT_EQ(x, c.x) << c.text;
    EXPECT_FLOAT_EQ(y, c.y) << c.text;
  }
  // Setting both to -1 here shows that a rejected kind writes neither value.
  x = y = -1;
  for (int kind : {-1, 4, 100}) {
    EXPECT_FALSE(ParseChromaticityText(kind, "Rx 0.640 - Ry 0.330", &x, &y));
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, -1);
  }
}
