/*
 * Tests how gamut, gamma-ramp and profile sections are joined into colour-space records keyed by
 * name. It also covers how section names are built and split back into entries, the index order of
 * profile values, each vendor's gamut key list and the parsing of native gamut text. The Join
 * helper repeats an ini source's steps in order: records built from the gamut list by position,
 * then entered under the ramp entries, then each profile section written onto the record its entry
 * names. Records carry small tags, so each expectation can tell which section or position a value
 * came from.
 */
#include "colormath/color_space_maps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "colormath/color_space_record.h"
#include "colormath/gamut_key_list.h"
#include "colormath/native_gamut.h"

namespace {

using Names = std::vector<std::string>;

// Returns the keys in the map's iteration order, so the ordering rules shown in the Maps tests can
// be compared directly.
Names Keys(const ColorSpaceMap& map) {
  Names keys;
  for (const auto& entry : map) keys.push_back(entry.first);
  return keys;
}

// A record whose first gamut value tells which gamut section it came from.
ColorSpaceRecord GamutRecord(float tag) {
  // Value-initialised, so every field but the tag starts at zero, as the Records test checks.
  ColorSpaceRecord r{};
  r.gamutValues[0] = tag;
  return r;
}

// The tag in channel 0, entry 0, shows which ramp ended up on a record.
GammaRamp RampTagged(std::uint16_t tag) {
  GammaRamp ramp{};
  ramp.channel[0][0] = tag;
  return ramp;
}

// The join an ini source performs: gamut i -> record i, ramp i -> record i under ramp entry i,
// then each profile section onto the record of its entry. Profile values carry Type = 100 + k.
struct Joined {
  ColorSpaceMap colorSpaces;
  ColorSpaceMap profiles;
};

// Only the ramp loop enters records into colourSpaces, so a gamut with no ramp at the same
// position never appears under any key.
Joined Join(const Names& gamuts, const Names& ramps, const Names& profileTypes) {
  const ColorSpaceSectionNames names = BuildSectionNames(gamuts, ramps, profileTypes);
  std::vector<ColorSpaceRecord> records;
  // Tags start at 1, so a record with gamut tag 0 would mean it came from no gamut.
  for (size_t i = 0; i < names.gamuts.size(); ++i) records.push_back(GamutRecord(float(i + 1)));
  Joined j;
  for (size_t i = 0; i < names.ramps.size(); ++i) {
    // Passes the raw ramp entry, not names.ramps[i], so colour-space keys are the bare entries
    // such as "r1" and never "GammaRamp_r1".
    EnterRamp(records, i, ramps[i], RampTagged(std::uint16_t(i + 1)), j.colorSpaces);
  }
  for (size_t k = 0; k < names.profiles.size(); ++k) {
    ColorProfileValues values{};
    // The Type tells which profile section wrote a record last; in the repeated-profile case the
    // second section (k = 1) leaves 101.
    values.Type = std::uint16_t(100 + k);
    // Passes the full section name; the cases below show the record is found through the text
    // after its last underscore.
    EnterProfile(j.colorSpaces, names.profiles[k], values, j.profiles);
  }
  return j;
}

TEST(SectionNames, PrefixEachEntryInListOrder) {
  const ColorSpaceSectionNames n = BuildSectionNames({"g1", "g2"}, {"sRGB"}, {"sRGB", "a_b"});
  EXPECT_EQ(n.gamuts, (Names{"Matrix_g1", "Matrix_g2"}));
  EXPECT_EQ(n.ramps, (Names{"GammaRamp_sRGB"}));
  EXPECT_EQ(n.profiles, (Names{"ColorProfileData_sRGB", "ColorProfileData_a_b"}));
}

// The cases show EntryOfSectionName gives an empty entry both when there is no underscore and when
// the name ends with one, and only the last underscore counts: "ColorProfileData_a_b" gives "b".
TEST(SectionNames, EntryIsTheTextAfterTheLastUnderscore) {
  const struct {
    const char* name;
    const char* entry;
  } cases[] = {{"ColorProfileData_sRGB", "sRGB"},
               {"ColorProfileData_a_b", "b"},
               {"ColorProfileData_", ""},
               {"NoUnderscore", ""},
               {"_x", "x"},
               {"", ""}};
  for (const auto& c : cases) EXPECT_EQ(EntryOfSectionName(c.name), c.entry) << c.name;
}

TEST(Pairing, GamutAndRampPairByPositionUnderTheRampEntry) {
  const Joined j = Join({"g1", "g2"}, {"r1", "r2"}, {});
  ASSERT_EQ(Keys(j.colorSpaces), (Names{"r1", "r2"}));
  EXPECT_EQ(j.colorSpaces.at("r1").gamutValues[0], 1);
  EXPECT_EQ(j.colorSpaces.at("r1").ramp.channel[0][0], 1);
  EXPECT_EQ(j.colorSpaces.at("r2").gamutValues[0], 2);
  EXPECT_EQ(j.colorSpaces.at("r2").ramp.channel[0][0], 2);
  EXPECT_TRUE(j.profiles.empty());
}

// Records are paired with ramp entries by index. A repeated entry keeps the record from its first
// index, and ramp entries past the end of the gamut list add nothing.
TEST(Pairing, RampListLengthAndRepeats) {
  const struct {
    const char* what;
    Names gamuts, ramps;
    Names keys;
    std::vector<float> gamutTags;  // per key, in key order
  } cases[] = {
      {"one ramp fewer drops the last gamut",
       {"g1", "g2", "g3"},
       {"r1", "r2"},
       {"r1", "r2"},
       {1, 2}},
      {"repeated ramp entry keeps its first position", {"g1", "g2"}, {"r", "r"}, {"r"}, {1}},
      {"surplus ramp entries are skipped", {"g1"}, {"r1", "r2", "r3"}, {"r1"}, {1}},
      {"no gamuts pairs nothing", {}, {"r1"}, {}, {}},
  };
  for (const auto& c : cases) {
    const Joined j = Join(c.gamuts, c.ramps, {});
    ASSERT_EQ(Keys(j.colorSpaces), c.keys) << c.what;
    for (size_t i = 0; i < c.keys.size(); ++i) {
      EXPECT_EQ(j.colorSpaces.at(c.keys[i]).gamutValues[0], c.gamutTags[i]) << c.what;
    }
  }
}

// typesByColorSpace follows key order, which is byte-wise, so in the first case "AdobeRGB" (0,
// untouched) comes before "sRGB" (100). A profile "a_b" looks up entry "b", so a ramp named "a_b"
// gets no profile, but a ramp named "b" does.
TEST(Pairing, ProfilesJoinTheRecordOfTheirEntry) {
  const struct {
    const char* what;
    Names ramps, profileTypes;
    Names profileKeys;
    std::vector<int> typesByColorSpace;  // Type of each colour-space record, in key order
  } cases[] = {
      {"matching entry", {"sRGB", "AdobeRGB"}, {"sRGB"}, {"ColorProfileData_sRGB"}, {0, 100}},
      {"entry with an underscore is looked up by its tail", {"a_b"}, {"a_b"}, {}, {0}},
      {"tail that names a ramp entry", {"b"}, {"a_b"}, {"ColorProfileData_a_b"}, {100}},
      {"entry without a ramp entry", {"sRGB"}, {"other"}, {}, {0}},
      {"repeated profile: first copy in the profile map, values written again",
       {"sRGB"},
       {"sRGB", "sRGB"},
       {"ColorProfileData_sRGB"},
       {101}},
  };
  for (const auto& c : cases) {
    // One gamut per ramp entry, so every ramp entry gets a record and only the profile join
    // varies.
    const Joined j = Join(Names(c.ramps.size(), "g"), c.ramps, c.profileTypes);
    ASSERT_EQ(Keys(j.profiles), c.profileKeys) << c.what;
    size_t i = 0;
    for (const auto& entry : j.colorSpaces) {
      EXPECT_EQ(entry.second.profile.Type, c.typesByColorSpace[i++])
          << c.what << " " << entry.first;
    }
    for (const auto& entry : j.profiles) {
      // The profile copy carries the gamut and ramp of its colour-space record.
      const ColorSpaceRecord* source = FindProfileRecord(j.colorSpaces, entry.first);
      ASSERT_NE(source, nullptr) << c.what;
      EXPECT_EQ(entry.second.ramp.channel[0][0], source->ramp.channel[0][0]) << c.what;
      // Even in the repeated case the profile map holds the first copy's Type, 100, while the
      // colour-space record shows 101 from the later write.
      EXPECT_EQ(entry.second.profile.Type, 100) << c.what;
    }
  }
}

// Lookup goes through EntryOfSectionName, so the bare "sRGB" has no underscore, gives an empty
// entry and finds nothing. Both the const and non-const map overloads are exercised.
TEST(Pairing, FindProfileRecordUsesTheEntryOfAFullProfileName) {
  ColorSpaceMap map;
  EnterFirstWins(map, "sRGB", GamutRecord(5));
  const ColorSpaceMap& constMap = map;
  ASSERT_NE(FindProfileRecord(constMap, "ColorProfileData_sRGB"), nullptr);
  EXPECT_EQ(FindProfileRecord(constMap, "ColorProfileData_sRGB")->gamutValues[0], 5);
  EXPECT_EQ(FindProfileRecord(constMap, "sRGB"), nullptr);
  EXPECT_EQ(FindProfileRecord(map, "ColorProfileData_AdobeRGB"), nullptr);
}

// EnterFirstWins reports true only for a new key and leaves the existing record on a duplicate.
// Keys sort as unsigned bytes: uppercase before lowercase, a prefix before its extensions ("a"
// before "ab"), and a byte above 0x7F after all ASCII.
TEST(Maps, FirstKeyWinsAndKeysOrderByteWise) {
  ColorSpaceMap map;
  EXPECT_TRUE(EnterFirstWins(map, "b", GamutRecord(1)));
  EXPECT_FALSE(EnterFirstWins(map, "b", GamutRecord(2)));
  EXPECT_EQ(map.at("b").gamutValues[0], 1);
  for (const char* key : {"ab", "a", "B", "A", "\xe9"}) EnterFirstWins(map, key, GamutRecord(0));
  EXPECT_EQ(Keys(map), (Names{"A", "B", "a", "ab", "b", "\xe9"}));
}

TEST(Maps, EnterByPositionPairsRecordsWithNames) {
  // The binary file's way: records by position under the profile section names.
  const std::vector<ColorSpaceRecord> records = {GamutRecord(1), GamutRecord(2), GamutRecord(3)};
  ColorSpaceMap map;
  // The third name repeats the first, so "ColorProfileData_x" keeps record 1 and record 3 is
  // dropped.
  EnterByPosition(records, {"ColorProfileData_x", "ColorProfileData_y", "ColorProfileData_x"}, map);
  ASSERT_EQ(Keys(map), (Names{"ColorProfileData_x", "ColorProfileData_y"}));
  EXPECT_EQ(map.at("ColorProfileData_x").gamutValues[0], 1);
  ColorSpaceMap shorter;
  // With one name and three records, only the first record is entered.
  EnterByPosition(records, {"only"}, shorter);
  EXPECT_EQ(Keys(shorter), (Names{"only"}));
}

TEST(Records, StartAllZero) {
  const ColorSpaceRecord r{};
  for (float v : r.gamutValues) EXPECT_EQ(v, 0);
  for (float v : r.extraValues) EXPECT_EQ(v, 0);
  EXPECT_EQ(r.Src, 0);
  EXPECT_EQ(r.Out, 0);
  EXPECT_EQ(r.ramp.channel[2][255], 0);
  EXPECT_EQ(r.profile.Type, 0);
}

// Values are indexed 0 to 14 in key order: cbSize 0, whtLuminance 1, redX 4, blueY 9, gama_A0 10,
// gama_A3 13, Type 14.
TEST(Records, ProfileValuesByIndexFollowTheKeyOrder) {
  ColorProfileValues v{};
  for (int i = 0; i < kColorProfileValueCount; ++i) {
    ASSERT_TRUE(SetColorProfileValue(v, i, std::uint16_t(1000 + i)));
  }
  EXPECT_STREQ(kColorProfileKeys[0], "cbSize");
  EXPECT_STREQ(kColorProfileKeys[10], "gama_A0");
  EXPECT_STREQ(kColorProfileKeys[14], "Type");
  EXPECT_EQ(v.cbSize, 1000);
  EXPECT_EQ(v.whtLuminance, 1001);
  EXPECT_EQ(v.redX, 1004);
  EXPECT_EQ(v.blueY, 1009);
  EXPECT_EQ(v.gama_A3, 1013);
  EXPECT_EQ(v.Type, 1014);
  std::uint16_t out = 0;
  ASSERT_TRUE(GetColorProfileValue(v, 7, &out));
  EXPECT_EQ(out, 1007);
  // Out-of-range indices are rejected in both directions, and the failed Get leaves out at its
  // earlier 1007.
  for (int bad : {-1, 15, 1 << 20}) {
    EXPECT_FALSE(SetColorProfileValue(v, bad, 1)) << bad;
    EXPECT_FALSE(GetColorProfileValue(v, bad, &out)) << bad;
  }
  EXPECT_EQ(out, 1007);
}

// Values 1, 2, 3, ... are stored in key order. Nvidia's Wp_Off keys, every fourth (values 4, 8,
// 12), land in extraValues while the other nine pack into gamut slots 0 to 8. Amd fills all twelve
// gamut slots. Intel fills nine and has no Src or Out keys.
TEST(GamutKeyLists, EachVendorFillsItsSlots) {
  const struct {
    GamutVendor vendor;
    Names keys;
    std::vector<float> gamut;  // gamut values 0..11 after storing 1, 2, 3, ... in key order
    std::vector<float> extra;
    bool srcOut;
  } cases[] = {
      {GamutVendor::Nvidia,
       {"Rx", "Gx", "Bx", "Wp_Offx", "Ry", "Gy", "By", "Wp_Offy", "Rz", "Gz", "Bz", "Wp_Offz"},
       {1, 2, 3, 5, 6, 7, 9, 10, 11, 0, 0, 0},
       {4, 8, 12},
       true},
      {GamutVendor::Amd,
       {"Rx", "Gx", "Bx", "Ry", "Gy", "By", "Rz", "Gz", "Bz", "Wx", "Wy", "Wz"},
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
       {0, 0, 0},
       true},
      {GamutVendor::Intel,
       {"Rx", "Gx", "Bx", "Ry", "Gy", "By", "Rz", "Gz", "Bz"},
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0},
       {0, 0, 0},
       false},
  };
  for (const auto& c : cases) {
    ColorSpaceRecord r{};
    Names names;
    float value = 1;
    for (const GamutKey& key : GamutKeys(c.vendor)) {
      names.push_back(key.name);
      ASSERT_TRUE(SetGamutSlot(r, key.slot, value++));
    }
    EXPECT_EQ(names, c.keys);
    EXPECT_EQ(std::vector<float>(r.gamutValues, r.gamutValues + 12), c.gamut);
    EXPECT_EQ(std::vector<float>(r.extraValues, r.extraValues + 3), c.extra);
    EXPECT_EQ(HasSrcOutKeys(c.vendor), c.srcOut);
  }
  ColorSpaceRecord r{};
  // Slots are valid only from 0 to kGamutSlotCount - 1; both ends are rejected.
  EXPECT_FALSE(SetGamutSlot(r, -1, 1));
  EXPECT_FALSE(SetGamutSlot(r, kGamutSlotCount, 1));
}

TEST(NativeGamut, DefaultsAndTextConversion) {
  const GamutXy d = DefaultNativeGamut();
  const float expected[8] = {0.6645f, 0.3196f, 0.2274f, 0.6690f,
                             0.1426f, 0.0706f, 0.3202f, 0.3313f};
  const float actual[8] = {d.rx, d.ry, d.gx, d.gy, d.bx, d.by, d.wx, d.wy};
  // The defaults are compared exactly, so they must be the float nearest each listed decimal.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(actual[i], expected[i]) << kNativeGamutKeys[i].name;

  const struct {
    const char* text;
    float value;
  } cases[] = {{"0.5", 0.5f},       {"  0.25xyz", 0.25f}, {"abc", 0}, {"", 0},
               {"-0.125", -0.125f}, {"1e2", 100},         {"\t7", 7}, {".5.5", 0.5f}};
  // Leading whitespace is skipped and the longest leading number is taken ("  0.25xyz" gives 0.25,
  // ".5.5" gives 0.5). Text with no number gives 0.
  for (const auto& c : cases) EXPECT_EQ(GamutValueFromText(c.text), c.value) << c.text;
  // Out-of-range magnitudes give infinity with the text's sign, not a clamped finite value.
  EXPECT_TRUE(std::isinf(GamutValueFromText("1e999")));
  EXPECT_TRUE(std::isinf(GamutValueFromText("-1e300")));
}

TEST(NativeGamut, AbsentKeyTakesItsDefaultAndABadTextGivesZero) {
  // Texts as an ini read hands them back: "Gy" absent (its default), "Wx" holding no number.
  std::string texts[kNativeGamutKeyCount] = {"0.64", "0.33", "0.30", "",
                                             "0.15", "0.06", "x",    "0.329"};
  // An absent key is modelled by its default text, so "Gy" must come out as its default 0.6690.
  // "x" in the Wx slot holds no number and gives 0.
  for (int i = 0; i < kNativeGamutKeyCount; ++i) {
    if (std::string(kNativeGamutKeys[i].name) == "Gy") texts[i] = kNativeGamutKeys[i].defaultText;
  }
  const GamutXy g = NativeGamutFromTexts(texts);
  EXPECT_EQ(g.rx, 0.64f);
  EXPECT_EQ(g.gx, 0.30f);
  EXPECT_EQ(g.gy, 0.6690f);
  EXPECT_EQ(g.wx, 0);
  EXPECT_EQ(g.wy, 0.329f);
}

}  // namespace
