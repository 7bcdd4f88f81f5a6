// The conversions of a "gm" ini file's sections: the text variable that repeats the key read
// before an absent one, the integers that keep their value, the three key lists.
#include "colorengine/rules/ini_color_sections.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// An ini file as sections of keys and texts; a missing key answers the reader's fallback.
using FakeIni = std::map<std::string, std::map<std::string, std::string>>;

// The reader holds ini by reference, so the map must outlive it. A missing section or key returns
// the caller's fallback, which is what lets the code under test repeat the previous text for an
// absent key.
IniTextReader ReaderOf(const FakeIni& ini) {
  return [&ini](const std::string& section, const std::string& key, const std::string& fallback) {
    const auto s = ini.find(section);
    if (s == ini.end()) return fallback;
    const auto k = s->second.find(key);
    return k == s->second.end() ? fallback : k->second;
  };
}

// Each key has its own text, so every output slot shows which key filled it. Src and Out have
// trailing non-digits, and the W keys are read only under the AMD list.
const std::map<std::string, std::string> kNvidiaMatrix = {
    {"Rx", "0.1"}, {"Gx", "0.2"},       {"Bx", "0.3"},       {"Wp_Offx", "0.01"}, {"Ry", "0.4"},
    {"Gy", "0.5"}, {"By", "0.6"},       {"Wp_Offy", "0.02"}, {"Rz", "0.7"},       {"Gz", "0.8"},
    {"Bz", "0.9"}, {"Wp_Offz", "0.03"}, {"Src", "2.9"},      {"Out", "12abc"},    {"Wx", "5"},
    {"Wy", "6"},   {"Wz", "7.8"}};

}  // namespace

// Only the exact family name, or that name followed by an underscore suffix, picks a list. The
// match is case-sensitive, and "nvidiax" or an unknown family gives kNone.
TEST(IniColorSectionsTest, TheFamilyOfTheFirstBackEndChoosesTheKeyList) {
  const struct {
    const char* name;
    IniKeyList list;
  } cases[] = {
      {"nvidia", IniKeyList::kNvidia},
      {"nvidia_ddcci", IniKeyList::kNvidia},
      {"nvidia_noddcci", IniKeyList::kNvidia},
      {"amd", IniKeyList::kAmd},
      {"amd_ddcci", IniKeyList::kAmd},
      {"intel_noddcci", IniKeyList::kIntel},
      {"smsc", IniKeyList::kNone},
      {"", IniKeyList::kNone},
      {"NVIDIA", IniKeyList::kNone},
      {"nvidiax", IniKeyList::kNone},
  };
  for (const auto& c : cases) EXPECT_EQ(IniKeyListForBackEnd(c.name), c.list) << c.name;
}

// The integer conversion skips leading spaces, takes a sign and stops at the first non-digit. With
// no digit, or a number beyond int, it returns false and leaves value at 99.
TEST(IniColorSectionsTest, IntegerTextsGiveTheirLeadingNumberOrLeaveTheValue) {
  const struct {
    const char* text;
    bool ok;
    int value;
  } cases[] = {
      {"12", true, 12},           {"  -7", true, -7}, {"12abc", true, 12},
      {"2.9", true, 2},           {"", false, 99},    {"abc", false, 99},
      {"99999999999", false, 99}, {"+5", true, 5},    {"2147483647", true, 2147483647},
      {"-2147483649", false, 99},
  };
  for (const auto& c : cases) {
    int value = 99;
    EXPECT_EQ(IniIntFromText(value, c.text), c.ok) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
  // The float conversion also reads a leading number, but gives 0 for no number or a value beyond
  // float range.
  EXPECT_FLOAT_EQ(IniFloatFromText(" 2.20xyz"), 2.2f);
  EXPECT_EQ(IniFloatFromText("abc"), 0);
  EXPECT_EQ(IniFloatFromText("1e60"), 0) << "beyond the float range: no number";
}

// The Nvidia list reads rows x, y, z as R, G, B, then Wp_Off. The nine R/G/B values fill
// gamutValues 0 to 8 in row order, the three Wp_Off values go to extraValues, and the W keys are
// skipped.
TEST(IniColorSectionsTest, TheNvidiaListPutsTheMatrixIntoValuesZeroToEightAndTheOffsetsApart) {
  const FakeIni ini = {{"Matrix_a", kNvidiaMatrix}};
  const ColorSpaceRecord r = ReadGamutSection(ReaderOf(ini), "Matrix_a", IniKeyList::kNvidia);
  const float matrix[9] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f};
  for (int i = 0; i < 9; ++i) EXPECT_FLOAT_EQ(r.gamutValues[i], matrix[i]) << i;
  for (int i = 9; i < kGamutValueCount; ++i) EXPECT_EQ(r.gamutValues[i], 0) << i;
  EXPECT_FLOAT_EQ(r.extraValues[0], 0.01f);
  EXPECT_FLOAT_EQ(r.extraValues[1], 0.02f);
  EXPECT_FLOAT_EQ(r.extraValues[2], 0.03f);
  EXPECT_EQ(r.Src, 2) << "the integer before the point";
  EXPECT_EQ(r.Out, 12);
}

// The AMD list fills gamutValues 9 to 11 from Wx, Wy and Wz and does not read Wp_Off.
TEST(IniColorSectionsTest, TheAmdListAddsTheWhiteAndTruncatesSrcAndOut) {
  FakeIni ini = {{"Matrix_a", kNvidiaMatrix}};
  const ColorSpaceRecord r = ReadGamutSection(ReaderOf(ini), "Matrix_a", IniKeyList::kAmd);
  const float values[12] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 5, 6, 7.8f};
  for (int i = 0; i < 12; ++i) EXPECT_FLOAT_EQ(r.gamutValues[i], values[i]) << i;
  for (float extra : r.extraValues) EXPECT_EQ(extra, 0);
  EXPECT_EQ(r.Src, 2) << "2.9 truncated toward zero";
  EXPECT_EQ(r.Out, 12);
  // Without Src and Out both repeat the text of Wz.
  ini["Matrix_a"].erase("Src");
  ini["Matrix_a"].erase("Out");
  ini["Matrix_a"]["Wz"] = "-3.7";
  const ColorSpaceRecord absent = ReadGamutSection(ReaderOf(ini), "Matrix_a", IniKeyList::kAmd);
  EXPECT_EQ(absent.Src, -3);
  EXPECT_EQ(absent.Out, -3);
  // "1e30" lies beyond int, so Src becomes 0.
  ini["Matrix_a"]["Src"] = "1e30";
  EXPECT_EQ(ReadGamutSection(ReaderOf(ini), "Matrix_a", IniKeyList::kAmd).Src, 0)
      << "beyond the int range";
}

// The Intel list reads only the nine matrix keys and leaves Src and Out at 0, while kNone reads
// nothing.
TEST(IniColorSectionsTest, TheIntelListReadsNineValuesAndNoIntegers) {
  const FakeIni ini = {{"Matrix_a", kNvidiaMatrix}};
  const ColorSpaceRecord r = ReadGamutSection(ReaderOf(ini), "Matrix_a", IniKeyList::kIntel);
  EXPECT_FLOAT_EQ(r.gamutValues[0], 0.1f);
  EXPECT_FLOAT_EQ(r.gamutValues[3], 0.4f);
  EXPECT_FLOAT_EQ(r.gamutValues[8], 0.9f);
  for (int i = 9; i < kGamutValueCount; ++i) EXPECT_EQ(r.gamutValues[i], 0) << i;
  EXPECT_EQ(r.Src, 0);
  EXPECT_EQ(r.Out, 0);
  const ColorSpaceRecord none = ReadGamutSection(ReaderOf(ini), "Matrix_a", IniKeyList::kNone);
  for (float v : none.gamutValues) EXPECT_EQ(v, 0);
}

// The read order runs Wp_Offy, Rz, Gz, so an erased Gz takes Rz's text "0.7" into slot 7. A text
// with no number gives 0 here, unlike the integer fields.
TEST(IniColorSectionsTest, AnAbsentGamutKeyRepeatsTheKeyReadBeforeIt) {
  FakeIni ini = {{"Matrix_a", kNvidiaMatrix}};
  ini["Matrix_a"].erase("Gz");
  const ColorSpaceRecord absent = ReadGamutSection(ReaderOf(ini), "Matrix_a", IniKeyList::kNvidia);
  EXPECT_FLOAT_EQ(absent.gamutValues[7], 0.7f) << "Gz repeats Rz";
  ini["Matrix_a"]["Gz"] = "abc";
  EXPECT_EQ(ReadGamutSection(ReaderOf(ini), "Matrix_a", IniKeyList::kNvidia).gamutValues[7], 0);
  ini["Matrix_a"].erase("Rx");
  EXPECT_EQ(ReadGamutSection(ReaderOf(ini), "Matrix_a", IniKeyList::kNvidia).gamutValues[0], 0)
      << "the first key of a section has the empty text before it";
}

// Every entry starts as j*4. Red[3] 70000 keeps 70000 - 65536 = 4464, Red[4] -1 becomes 0xFFFF,
// and an absent Green[7] repeats Green[6] = 24. Blue[9] "x" keeps Blue[8]'s value, and an absent
// Green[0] repeats Red[255] because the reads run Red, Green, Blue as one sequence.
TEST(IniColorSectionsTest, RampEntriesKeepTheirLow16BitsAndAnAbsentOneRepeatsTheOneBefore) {
  FakeIni ini;
  auto& ramp = ini["GammaRamp_r"];
  for (const char* channel : {"Red", "Green", "Blue"}) {
    for (int j = 0; j < 256; ++j)
      ramp[std::string(channel) + "[" + std::to_string(j) + "]"] = std::to_string(j * 4);
  }
  ramp["Red[3]"] = "70000";
  ramp["Red[4]"] = "-1";
  ramp.erase("Green[7]");
  ramp["Blue[9]"] = "x";
  ramp.erase("Green[0]");
  ramp["Red[255]"] = "4444";
  const GammaRamp got = ReadRampSection(ReaderOf(ini), "GammaRamp_r");
  EXPECT_EQ(got.channel[0][3], 4464);
  EXPECT_EQ(got.channel[0][4], 0xFFFF);
  EXPECT_EQ(got.channel[1][7], got.channel[1][6]);
  EXPECT_EQ(got.channel[1][6], 24);
  EXPECT_EQ(got.channel[2][9], got.channel[2][8]);
  EXPECT_EQ(got.channel[1][0], 4444) << "Green[0] repeats Red[255]";
  EXPECT_EQ(got.channel[2][255], 1020);

  // With the section missing, every read falls back starting from empty text, so the ramp is all
  // zero.
  const GammaRamp none = ReadRampSection(ReaderOf(ini), "GammaRamp_missing");
  EXPECT_TRUE(IsAllZero(none));
}

// whtY is absent, so it repeats the text "3127". redX "x" has no number, so the integer keeps
// 3127. blueY 65537 becomes 1, its low 16 bits, and the absent gama_A3 also comes out as 1.
TEST(IniColorSectionsTest, ProfileValuesAreReadInFieldOrderWithTheSameRepeat) {
  FakeIni ini = {{"ColorProfileData_p",
                  {{"cbSize", "30"},
                   {"whtLuminance", "200"},
                   {"whtX", "3127"},
                   {"redX", "x"},
                   {"blueY", "65537"},
                   {"Type", "5"}}}};
  const ColorProfileValues v = ReadProfileSection(ReaderOf(ini), "ColorProfileData_p");
  EXPECT_EQ(v.cbSize, 30);
  EXPECT_EQ(v.whtLuminance, 200);
  EXPECT_EQ(v.whtX, 3127);
  EXPECT_EQ(v.whtY, 3127) << "absent: the text before it";
  EXPECT_EQ(v.redX, 3127) << "no number: the integer keeps its value";
  EXPECT_EQ(v.blueY, 1);
  EXPECT_EQ(v.gama_A3, 1);
  EXPECT_EQ(v.Type, 5);
}
