/*
 * Tests the text conversion used for ini values. ToString writes floats with six significant
 * digits, dropping trailing zeros and switching to an exponent for large values, and writes ints
 * in decimal. FromString reads the leading decimal number and reports whether one was found.
 */
#include "sdk/ini/ini_text.h"

#include <gtest/gtest.h>

namespace {

using HVOSDK::FromString;
using HVOSDK::ToString;

TEST(IniTextTest, FloatsGetSixSignificantDigitsWithoutTrailingZeros) {
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {0.5f, "0.5"}, {0.6860f, "0.686"},          {2.20f, "2.2"},      {-1.25f, "-1.25"},
      {0.0f, "0"},   {1234567.0f, "1.23457e+06"}, {0.3127f, "0.3127"}, {100.0f, "100"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.text, ToString(c.value)) << c.value;
}

TEST(IniTextTest, IntsAreDecimal) {
  EXPECT_EQ("0", ToString(0));
  EXPECT_EQ("-42", ToString(-42));
  EXPECT_EQ("2147483647", ToString(2147483647));
}

TEST(IniTextTest, FromStringReadsTheLeadingNumber) {
  const struct {
    const char* text;
    bool ok;
    float value;
  } cases[] = {
      {"2.20abc", true, 2.2f}, {"0.686", true, 0.686f}, {"  -3", true, -3.0f},
      {"1e2", true, 100.0f},   {"abc", false, 0.0f},    {"", false, 0.0f},
      {"0x10", true, 0.0f},  // decimal only: the "x" ends the number
  };
  // The value starts at 99, so each case also shows what FromString stores. A failed read stores
  // 0, and "0x10" stops at the 'x' after reading 0.
  for (const auto& c : cases) {
    float value = 99.0f;
    EXPECT_EQ(c.ok, FromString(value, c.text)) << c.text;
    EXPECT_FLOAT_EQ(c.value, value) << c.text;
  }
}

// Each value must come back equal after six-digit text and reading it again.
TEST(IniTextTest, FloatRoundTripsThroughText) {
  for (float value : {0.018f, 0.45f, 0.099f, 0.3290f, 1.80f}) {
    float back = 0.0f;
    ASSERT_TRUE(FromString(back, ToString(value)));
    EXPECT_FLOAT_EQ(value, back);
  }
}

}  // namespace
