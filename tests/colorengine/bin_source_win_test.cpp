// The "ct.dat" source in folders of its own, over files the fixture writer makes: the case-blind
// match, the records in both maps, duplicate names, short files, a file only further down and a
// code field without a NUL.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "colorengine/color_space_data_bin.h"
#include "colorengine/color_space_data_factory.h"
#include "colorengine/rules/ini_name_pool.h"
#include "tests/colorengine/color_source_fixture_win.h"
#include "tests/colorengine/color_table_writer.h"

namespace {

constexpr float kNative[8] = {0.68f, 0.31f, 0.26f, 0.69f, 0.15f, 0.05f, 0.3127f, 0.329f};

ColorTableFixtureRecord Record(const std::string& name, double first) {
  ColorTableFixtureRecord r;
  r.name = name;
  for (int i = 0; i < 9; ++i) r.matrix[i] = first + i;
  r.profileSlots[0] = {0x34, 0x12, 0xFF, 0xFF};
  r.profileSlots[14] = {static_cast<std::uint8_t>(first), 0, 0, 0};
  r.rampBase = {10, 20, 30};
  return r;
}

class BinSourceTest : public ColorSourceTest {
 protected:
  void Write(const ColorTableWriter& writer, const std::string& name = "ct.dat",
             size_t size = kColorTableFileSize) {
    const std::string path = folder_.File(name);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_TRUE(writer.WriteFile(path, size));
  }
  std::unique_ptr<CColorSpaceDataBinVEL2> Load(int expected) {
    auto source = std::make_unique<CColorSpaceDataBinVEL2>(display_);
    EXPECT_EQ(source->DataLoadThread(), expected);
    EXPECT_TRUE(Signalled());
    return source;
  }
  static std::string SourceName(CColorDataObject& source) {
    std::string name;
    source.GetSourceName(name);
    return name;
  }
};

TEST_F(BinSourceTest, AFileOfTheDisplayInAnotherCaseFillsBothMapsByProfileName) {
  ColorTableWriter writer;
  writer.Code("tSt0001").NativeGamut(kNative);
  const char* names[] = {"Native", "sRGB", "Adobe", "Rec709", "DCI", "Rec601",
                         "A",      "B",    "C",     "D",      "E"};
  for (size_t k = 0; k < kColorTableRecordCount; ++k) writer.Record(k, Record(names[k], 10.0 * k));
  Write(writer);
  const auto source = Load(1);
  EXPECT_TRUE(source->IsSourceValid());
  EXPECT_TRUE(source->IsDataAvailable());
  EXPECT_EQ(SourceName(*source), "tSt0001") << "as the file holds it";
  std::vector<std::string> list;
  ASSERT_TRUE(source->GetGamutNames(list));
  EXPECT_EQ(list.size(), 11u);
  EXPECT_EQ(list[1], "Matrix_sRGB");
  ASSERT_TRUE(source->GetRampNames(list));
  EXPECT_EQ(list[2], "GammaRamp_Adobe");
  ASSERT_TRUE(source->GetProfileNames(list));
  EXPECT_EQ(list[10], "ColorProfileData_E");

  ColorSpaceMap spaces, profiles;
  ASSERT_TRUE(source->GetColorSpaceMap(spaces));
  ASSERT_TRUE(source->GetColorProfileMap(profiles));
  EXPECT_EQ(spaces.size(), 11u);
  ASSERT_EQ(profiles.count("ColorProfileData_sRGB"), 1u);
  EXPECT_EQ(spaces.count("ColorProfileData_sRGB"), 1u) << "keyed like the profile map";
  const ColorSpaceRecord& srgb = profiles["ColorProfileData_sRGB"];
  const float rows[9] = {10, 13, 16, 11, 14, 17, 12, 15, 18};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(srgb.gamutValues[i], rows[i]) << i;
  EXPECT_EQ(srgb.profile.cbSize, 0x1234);
  EXPECT_EQ(srgb.profile.Type, 10);
  EXPECT_EQ(srgb.ramp.channel[1][5], 25);
  GamutXy gamut{};
  ASSERT_TRUE(source->GetNativeGamut(&gamut));
  EXPECT_FLOAT_EQ(gamut.rx, 0.68f);
  EXPECT_FLOAT_EQ(gamut.gy, 0.69f);
  EXPECT_FLOAT_EQ(gamut.wy, 0.329f);
}

TEST_F(BinSourceTest, TwoRecordsOfOneNameGiveOneEntryTheFirst) {
  ColorTableWriter writer;
  writer.Code("TST0001").Record(0, Record("sRGB", 1)).Record(4, Record("sRGB", 50));
  Write(writer);
  const auto source = Load(1);
  std::vector<std::string> names;
  ASSERT_TRUE(source->GetProfileNames(names));
  EXPECT_EQ(std::count(names.begin(), names.end(), "ColorProfileData_sRGB"), 2);
  EXPECT_EQ(std::count(names.begin(), names.end(), "ColorProfileData_"), 9)
      << "the unnamed records";
  ColorSpaceMap profiles;
  ASSERT_TRUE(source->GetColorProfileMap(profiles));
  EXPECT_EQ(profiles.size(), 2u);
  EXPECT_EQ(profiles["ColorProfileData_sRGB"].gamutValues[0], 1);
  EXPECT_EQ(profiles["ColorProfileData_"].gamutValues[0], 0) << "record 1, the first unnamed";
}

TEST_F(BinSourceTest, AShortFileIsAcceptedWithTheRestZero) {
  ColorTableWriter writer;
  writer.Code("TST0001")
      .NativeGamut(kNative)
      .Record(0, Record("sRGB", 1))
      .Record(1, Record("B", 2));
  // Up to the middle of record 1's matrix.
  Write(writer, "ct.dat", kColorTableRecordsOffset + kColorTableRecordSize + 530);
  const auto source = Load(1);
  ColorSpaceMap profiles;
  ASSERT_TRUE(source->GetColorProfileMap(profiles));
  EXPECT_EQ(profiles["ColorProfileData_sRGB"].ramp.channel[2][255], 285);
  const ColorSpaceRecord& cut = profiles["ColorProfileData_B"];
  EXPECT_EQ(cut.gamutValues[0], 2);
  EXPECT_EQ(cut.gamutValues[3], 0) << "D1 lies past the end";
  EXPECT_TRUE(IsAllZero(cut.ramp));
  EXPECT_EQ(LogLines("the rest reads as zero").size(), 1u);
}

TEST_F(BinSourceTest, AnotherPanelsFileOrACodeWithoutNulGivesNoData) {
  for (const std::string& code : {std::string("ABC9999"), std::string(70, 'T')}) {
    ColorTableWriter writer;
    writer.Code(code).NativeGamut(kNative).Record(0, Record("sRGB", 1));
    Write(writer);
    const auto source = Load(0);
    EXPECT_FALSE(source->IsSourceValid());
    EXPECT_FALSE(source->IsDataAvailable());
    EXPECT_EQ(SourceName(*source), code.substr(0, kColorTableCodeSize));
    std::vector<std::string> names;
    EXPECT_FALSE(source->GetGamutNames(names));
    ColorSpaceMap map;
    EXPECT_FALSE(source->GetColorSpaceMap(map));
  }
}

TEST_F(BinSourceTest, AFileOnlyInASubFolderIsChosenButNotRead) {
  ColorTableWriter writer;
  writer.Code("TST0001").NativeGamut(kNative).Record(0, Record("sRGB", 1));
  Write(writer, "data\\ct.dat");
  FillIniNamePool();
  const std::unique_ptr<CColorDataObject> chosen = CreateColorSpaceData(display_);
  ASSERT_NE(dynamic_cast<CColorSpaceDataBinVEL2*>(chosen.get()), nullptr);
  EXPECT_EQ(chosen->DataLoadThread(), 0);
  EXPECT_TRUE(Signalled());
  EXPECT_FALSE(chosen->IsDataAvailable());
  EXPECT_FALSE(chosen->IsSourceValid());
  GamutXy gamut{1, 1, 1, 1, 1, 1, 1, 1};
  ASSERT_TRUE(chosen->GetNativeGamut(&gamut));
  EXPECT_EQ(gamut.rx, 0);
  EXPECT_EQ(gamut.wy, 0);
}

}  // namespace
