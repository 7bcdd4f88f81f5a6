// The "ct.dat" source in folders of its own, over files the fixture writer makes: the case-blind
// match, the records in both maps, duplicate names, records whose matrix is no finite float,
// short and long files, a file only further down and a code field without a NUL.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>

#include "colorengine/color_space_data_bin.h"
#include "colorengine/color_space_data_factory.h"
#include "colorengine/rules/ini_name_pool.h"
#include "colorengine/vendor/intel_color_math_display.h"
#include "colorengine/vendor/nvidia_color_math_display.h"
#include "colorengine/vendor/records/nv_gamut_answer.h"
#include "tests/colorengine/color_source_fixture_win.h"
#include "tests/colorengine/color_table_writer.h"

namespace {

// The eight values go in the order the first test reads them back: rx at index 0, gy at index 3
// and wy at index 7, which implies rx, ry, gx, gy, bx, by, wx, wy.
constexpr float kNative[8] = {0.68f, 0.31f, 0.26f, 0.69f, 0.15f, 0.05f, 0.3127f, 0.329f};

// Builds a record whose nine matrix values count up from first, so each record's values can be
// told apart. For first 10, the matrix is 10 to 18. Profile slot 0 holds the bytes 0x34 and 0x12,
// which read back as cbSize 0x1234. Slot 14 holds first as one byte and reads back as Type. The
// ramp bases {10, 20, 30} make channel c at index i read back as base + i, so channel[1][5] is 25
// and channel[2][255] is 285.
ColorTableFixtureRecord Record(const std::string& name, double first) {
  ColorTableFixtureRecord r;
  r.name = name;
  for (int i = 0; i < 9; ++i) r.matrix[i] = first + i;
  r.profileSlots[0] = {0x34, 0x12, 0xFF, 0xFF};
  r.profileSlots[14] = {static_cast<std::uint8_t>(first), 0, 0, 0};
  r.rampBase = {10, 20, 30};
  return r;
}

// Writes fixture images into folder_ and loads them with the bin source for display_.
class BinSourceTest : public ColorSourceTest {
 protected:
  // Creates the parent folders first, so a name such as "data\\ct.dat" lands in a sub-folder. A
  // size below kColorTableFileSize writes a cut-off image.
  void Write(const ColorTableWriter& writer, const std::string& name = "ct.dat",
             size_t size = kColorTableFileSize) {
    const std::string path = folder_.File(name);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_TRUE(writer.WriteFile(path, size));
  }
  // Runs DataLoadThread on the calling thread, checks its result against expected, and checks that
  // Signalled() reports true after the load, whatever its result.
  std::unique_ptr<CColorSpaceDataBinVEL2> Load(int expected) {
    auto source = std::make_unique<CColorSpaceDataBinVEL2>(display_);
    EXPECT_EQ(source->DataLoadThread(), expected);
    EXPECT_TRUE(Signalled());
    return source;
  }
  // Turns GetSourceName's out parameter into a return value.
  static std::string SourceName(CColorDataObject& source) {
    std::string name;
    source.GetSourceName(name);
    return name;
  }
};

// The code "tSt0001" differs only in case from the "TST0001" the other tests use. It is still
// accepted, and the name is reported as the file holds it.
TEST_F(BinSourceTest, AFileOfTheDisplayInAnotherCaseFillsBothMapsByProfileName) {
  ColorTableWriter writer;
  writer.Code("tSt0001").NativeGamut(kNative);
  const char* names[] = {"Native", "sRGB", "Adobe", "Rec709", "DCI", "Rec601",
                         "A",      "B",    "C",     "D",      "E"};
  // Record k gets first = 10 * k, so record 1 ("sRGB") has the matrix 10 to 18 and Type 10.
  for (size_t k = 0; k < kColorTableRecordCount; ++k) writer.Record(k, Record(names[k], 10.0 * k));
  Write(writer);
  const auto source = Load(1);
  EXPECT_TRUE(source->IsSourceValid());
  EXPECT_TRUE(source->IsDataAvailable());
  EXPECT_EQ(SourceName(*source), "tSt0001") << "as the file holds it";
  std::vector<std::string> list;
  ASSERT_TRUE(source->GetGamutNames(list));
  EXPECT_EQ(list.size(), 11u);
  // Each list prefixes the record name: "Matrix_", "GammaRamp_" and "ColorProfileData_".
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
  // The matrix is written row by row and read back transposed: gamutValues[i] is matrix[(i % 3) *
  // 3 + i / 3]. For example, index 1 takes matrix[3], which is 13, and index 3 takes matrix[1],
  // which is 11.
  const float rows[9] = {10, 13, 16, 11, 14, 17, 12, 15, 18};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(srgb.gamutValues[i], rows[i]) << i;
  EXPECT_EQ(srgb.profile.cbSize, 0x1234);
  EXPECT_EQ(srgb.profile.Type, 10);
  // This is ramp base 20 of channel 1 plus index 5.
  EXPECT_EQ(srgb.ramp.channel[1][5], 25);
  GamutXy gamut{};
  ASSERT_TRUE(source->GetNativeGamut(&gamut));
  EXPECT_FLOAT_EQ(gamut.rx, 0.68f);
  EXPECT_FLOAT_EQ(gamut.gy, 0.69f);
  EXPECT_FLOAT_EQ(gamut.wy, 0.329f);
}

// Records 0 and 4 share the name "sRGB". The nine records that were not written have empty names.
TEST_F(BinSourceTest, TwoRecordsOfOneNameGiveOneEntryTheFirst) {
  ColorTableWriter writer;
  writer.Code("TST0001").Record(0, Record("sRGB", 1)).Record(4, Record("sRGB", 50));
  Write(writer);
  const auto source = Load(1);
  std::vector<std::string> names;
  ASSERT_TRUE(source->GetProfileNames(names));
  // The name lists keep every record, duplicates included. The maps below keep one entry per key.
  EXPECT_EQ(std::count(names.begin(), names.end(), "ColorProfileData_sRGB"), 2);
  EXPECT_EQ(std::count(names.begin(), names.end(), "ColorProfileData_"), 9)
      << "the unnamed records";
  ColorSpaceMap profiles;
  ASSERT_TRUE(source->GetColorProfileMap(profiles));
  EXPECT_EQ(profiles.size(), 2u);
  // The value is 1, not 50: record 0, the first one written, wins.
  EXPECT_EQ(profiles["ColorProfileData_sRGB"].gamutValues[0], 1);
  EXPECT_EQ(profiles["ColorProfileData_"].gamutValues[0], 0) << "record 1, the first unnamed";
}

// The file ends 530 bytes into record 1, which lies inside its matrix.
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
  // Record 0 lies whole before the cut, so its last ramp value is still 30 + 255.
  EXPECT_EQ(profiles["ColorProfileData_sRGB"].ramp.channel[2][255], 285);
  const ColorSpaceRecord& cut = profiles["ColorProfileData_B"];
  // gamutValues[0] is matrix[0], which still lies in the file. gamutValues[3] is matrix[1], which
  // does not.
  EXPECT_EQ(cut.gamutValues[0], 2);
  EXPECT_EQ(cut.gamutValues[3], 0) << "D1 lies past the end";
  EXPECT_TRUE(IsAllZero(cut.ramp));
  // One line reports that the missing tail reads as zero.
  EXPECT_EQ(LogLines("the rest reads as zero").size(), 1u);
}

// Three of the eleven records hold a NaN, a negative infinity, or 1e300, which overflows a float.
// Each of them is dropped from all three name lists and both maps, which leaves 8 entries.
TEST_F(BinSourceTest, ARecordWithAMatrixValueThatIsNoFiniteFloatIsSkippedWithALogLine) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  ColorTableFixtureRecord notANumber = Record("Broken", 1);
  notANumber.matrix[4] = nan;
  ColorTableFixtureRecord infinite = Record("Endless", 1);
  infinite.matrix[0] = -inf;
  ColorTableFixtureRecord huge = Record("Huge", 1);
  huge.matrix[8] = 1e300;  // beyond the float range: an infinity in the driver's floats
  ColorTableWriter writer;
  writer.Code("TST0001")
      .NativeGamut(kNative)
      .Record(0, Record("sRGB", 1))
      .Record(1, notANumber)
      .Record(2, infinite)
      .Record(3, Record("Adobe", 20))
      .Record(4, huge);
  for (size_t k = 5; k < kColorTableRecordCount; ++k) {
    // Spare records k = 5 to 10 get first = 30 + k.
    writer.Record(k, Record("Spare" + std::to_string(k), 30.0 + k));
  }
  Write(writer);
  const auto source = Load(1);
  EXPECT_TRUE(source->IsDataAvailable());
  std::vector<std::string> names;
  ASSERT_TRUE(source->GetGamutNames(names));
  EXPECT_EQ(names.size(), 8u);
  EXPECT_EQ(names[0], "Matrix_sRGB");
  EXPECT_EQ(names[1], "Matrix_Adobe") << "the lists close up over the skipped records";
  ASSERT_TRUE(source->GetRampNames(names));
  EXPECT_EQ(names.size(), 8u);
  ASSERT_TRUE(source->GetProfileNames(names));
  EXPECT_EQ(names.size(), 8u);
  ColorSpaceMap spaces, profiles;
  ASSERT_TRUE(source->GetColorSpaceMap(spaces));
  ASSERT_TRUE(source->GetColorProfileMap(profiles));
  EXPECT_EQ(spaces.size(), 8u);
  for (const char* skipped : {"Broken", "Endless", "Huge"}) {
    EXPECT_EQ(profiles.count(std::string("ColorProfileData_") + skipped), 0u) << skipped;
    EXPECT_EQ(spaces.count(std::string("ColorProfileData_") + skipped), 0u) << skipped;
    EXPECT_EQ(LogLines(std::string("\"") + skipped + "\" of ct.dat").size(), 1u) << skipped;
  }
  // The log line names the record's index in the file, 1, not its place among the kept records.
  EXPECT_EQ(LogLines("record 1 \"Broken\"").size(), 1u);
  EXPECT_EQ(LogLines("not a finite float, skipped").size(), 3u);
  // Each record that is kept pairs with its own name.
  EXPECT_EQ(profiles["ColorProfileData_Adobe"].gamutValues[0], 20);
  // Spare5 has first = 35. The check shows that names and values stay paired after the skipped
  // records close up.
  EXPECT_EQ(profiles["ColorProfileData_Spare5"].gamutValues[0], 35);
  for (const auto& entry : spaces) {
    for (float v : entry.second.gamutValues) EXPECT_TRUE(std::isfinite(v)) << entry.first;
  }
}

// A NaN placed inside an identity matrix, and 1e300 at its first entry, must not reach the
// correction that either vendor display hands out when one of those names is selected.
TEST_F(BinSourceTest, ANonFiniteRecordOfTheFileNeverReachesWhatTheDisplaysSendTheirDrivers) {
  ColorTableFixtureRecord broken = Record("Broken", 0);
  broken.matrix = {1, 0, 0, 0, std::numeric_limits<double>::quiet_NaN(), 0, 0, 0, 1};
  ColorTableFixtureRecord huge = Record("Huge", 0);
  huge.matrix = {1e300, 0, 0, 0, 1, 0, 0, 0, 1};
  ColorTableWriter writer;
  writer.Code("TST0001").NativeGamut(kNative).Record(0, Record("sRGB", 0)).Record(1, broken);
  writer.Record(2, huge);
  Write(writer);
  NVidiaColorMathDisplay nvidia(&display_, "TST0001");
  ASSERT_EQ(nvidia.Initialize(0), 1);
  IntelColorMathDisplay intel(&display_, "TST0001");
  ASSERT_EQ(intel.Initialize(0), 1);
  EXPECT_TRUE(nvidia.IsColorDataAvailable());
  for (const char* name : {"ColorProfileData_Broken", "ColorProfileData_Huge"}) {
    SCOPED_TRACE(name);
    nvidia.SelectColorSpace(name);
    NvGamutAnswer answer{};
    void* buffer = &answer;
    nvidia.GetGamutAndWhitePoint(&buffer);
    for (double v : answer.correction) EXPECT_TRUE(std::isfinite(v)) << v;
    intel.SelectColorSpace(name);
    double correction[9] = {};
    buffer = correction;
    intel.GetGamutAndWhitePoint(&buffer);
    for (double v : correction) EXPECT_TRUE(std::isfinite(v)) << v;
    // Intel's correction centre stays 1, so the identity set by Initialize is kept when the
    // selected name is not in the data.
    EXPECT_EQ(correction[4], 1) << "the identity of Initialize stays";
  }
}

// Record k has an infinity at matrix index k % 9, so all 11 records are skipped. The load returns
// 0, and the source stays valid while holding no data.
TEST_F(BinSourceTest, AFileWithoutAUsableRecordGivesNoData) {
  ColorTableWriter writer;
  writer.Code("TST0001").NativeGamut(kNative);
  for (size_t k = 0; k < kColorTableRecordCount; ++k) {
    ColorTableFixtureRecord record = Record("R" + std::to_string(k), 1);
    record.matrix[k % 9] = std::numeric_limits<double>::infinity();
    writer.Record(k, record);
  }
  Write(writer);
  const auto source = Load(0);
  EXPECT_TRUE(source->IsSourceValid()) << "the file is this display's";
  EXPECT_FALSE(source->IsDataAvailable());
  std::vector<std::string> names;
  EXPECT_FALSE(source->GetProfileNames(names));
  ColorSpaceMap map;
  EXPECT_FALSE(source->GetColorSpaceMap(map));
  // One skip line is written per record, plus one closing line for the whole file.
  EXPECT_EQ(LogLines("not a finite float, skipped").size(), kColorTableRecordCount);
  EXPECT_EQ(LogLines("ct.dat holds no usable record, no colour-space data").size(), 1u);
}

// Record 10 is the last record, so the 100 appended bytes of 0xEE follow it directly.
TEST_F(BinSourceTest, ALongerFileIsCutAtItsSizeWithALogLine) {
  ColorTableWriter writer;
  writer.Code("TST0001").NativeGamut(kNative).Record(10, Record("Last", 1));
  Write(writer);
  {
    // The image and 100 bytes more.
    std::ofstream(folder_.File("ct.dat"), std::ios::binary | std::ios::app)
        << std::string(100, '\xEE');
  }
  const auto source = Load(1);
  ColorSpaceMap profiles;
  ASSERT_TRUE(source->GetColorProfileMap(profiles));
  // The last record is read whole, and no zero-fill line appears.
  EXPECT_EQ(profiles["ColorProfileData_Last"].ramp.channel[2][255], 285) << "the last bytes kept";
  EXPECT_EQ(LogLines("ct.dat is longer than 25208 bytes, the rest is not read").size(), 1u);
  EXPECT_TRUE(LogLines("the rest reads as zero").empty());

  // A file of exactly the size says nothing of its length.
  Write(writer);
  // The log keeps the lines of the first load, so the count stays at 1. Loading a file of exactly
  // the size adds no line.
  Load(1);
  EXPECT_EQ(LogLines("is longer than").size(), 1u);
}

TEST_F(BinSourceTest, AnotherPanelsFileOrACodeWithoutNulGivesNoData) {
  // "ABC9999" is another panel's code. 70 'T's overrun the code field, so it holds no NUL. Either
  // way the load returns 0, and the reported name is the code cut to kColorTableCodeSize.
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

// The factory finds the file below the folder and picks the bin source, but the loader reads only
// the folder itself. DataLoadThread returns 0 yet still signals.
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
  // The gamut is filled with 1s first, so the zeros that are read back show that GetNativeGamut
  // wrote every field it is checked on.
  GamutXy gamut{1, 1, 1, 1, 1, 1, 1, 1};
  ASSERT_TRUE(chosen->GetNativeGamut(&gamut));
  EXPECT_EQ(gamut.rx, 0);
  EXPECT_EQ(gamut.wy, 0);
}

}  // namespace
