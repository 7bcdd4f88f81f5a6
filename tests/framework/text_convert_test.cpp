/*
 * Checks the byte-by-byte conversions between wide and narrow strings, and LeadingInt's parse of
 * an integer at the start of wide text.
 */
#include "framework/text_convert.h"

#include <gtest/gtest.h>

#include <climits>

TEST(TextConvert, NarrowTakesTheLowByteOfEachUnit) {
  EXPECT_EQ(std::string("ACR0428"), NarrowLowBytes(L"ACR0428"));
  // 0x2041 keeps only its low byte 0x41, 'A', and an embedded null survives.
  EXPECT_EQ(std::string("\xE9\x41", 2),
            NarrowLowBytes(std::wstring{wchar_t(0x00E9), wchar_t(0x2041)}));
  EXPECT_EQ(std::string("a\0b", 3), NarrowLowBytes(std::wstring(L"a\0b", 3)));
}

TEST(TextConvert, WidenKeepsEachByteValue) {
  EXPECT_EQ(std::wstring(L"DEL4071"), WidenBytes("DEL4071"));
  std::wstring wide = WidenBytes("\xFF\x80");
  ASSERT_EQ(2u, wide.size());
  // Bytes are widened as unsigned values, so 0xFF stays 255 rather than going negative.
  EXPECT_EQ(0xFF, static_cast<int>(wide[0]));
  EXPECT_EQ(0x80, static_cast<int>(wide[1]));
}

TEST(TextConvert, LeadingInt) {
  struct Case {
    const wchar_t* text;
    int value;
  } cases[] = {
      {L"3", 3},
      {L"-1", -1},
      {L"+7", 7},
      {L"  42x", 42},
      {L"abc", 0},
      {L"", 0},
      {L"-", 0},
      {L"12.5", 12},
      {L"2147483647", INT_MAX},
      {L"99999999999999999999", INT_MAX},
      {L"-2147483648", INT_MIN},
      {L"-99999999999999999999", INT_MIN},
  };
  // Leading blanks and a sign are accepted, and parsing stops at the first non-digit. Out-of-range
  // values clamp to INT_MAX or INT_MIN, and text with no digits gives 0.
  for (const Case& c : cases) EXPECT_EQ(c.value, LeadingInt(c.text)) << c.text;
  EXPECT_EQ(0, LeadingInt(nullptr));
}
