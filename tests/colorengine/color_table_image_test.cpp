// The "ct.dat" image: bounded texts, the records' columns turned into rows, the profile slots,
// the ramps and the native chromaticities, whatever the file's length.
#include "colorengine/rules/color_table_image.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "tests/colorengine/color_table_writer.h"

namespace {

// Renders the writer's bytes cut or padded to `size`, which by default is the full file length,
// and parses them.
ColorTableImage ImageOf(const ColorTableWriter& writer, size_t size = kColorTableFileSize) {
  const std::vector<std::uint8_t> bytes = writer.Image(size);
  return ColorTableImageOf(bytes.data(), bytes.size());
}

}  // namespace

TEST(ColorTableImageTest, TheMatrixColumnsBecomeTheRecordsRows) {
  ColorTableFixtureRecord record;
  record.name = "sRGB";
  record.matrix = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  const std::vector<ColorTableEntry> entries =
      ColorTableEntries(ImageOf(ColorTableWriter().Record(3, record)));
  ASSERT_EQ(entries.size(), kColorTableRecordCount);
  EXPECT_EQ(entries[3].name, "sRGB");
  // Matrix columns become rows: gamutValues[1] holds 4, the first value of the matrix's second
  // column.
  const float expected[9] = {1, 4, 7, 2, 5, 8, 3, 6, 9};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(entries[3].record.gamutValues[i], expected[i]) << i;
  // Values past the nine matrix values, the extra values and Src stay 0.
  for (int i = 9; i < kGamutValueCount; ++i) EXPECT_EQ(entries[3].record.gamutValues[i], 0) << i;
  for (float extra : entries[3].record.extraValues) EXPECT_EQ(extra, 0);
  EXPECT_EQ(entries[3].record.Src, 0);
  // A record never written has an empty name.
  EXPECT_EQ(entries[0].name, "");
}

TEST(ColorTableImageTest, AProfileSlotKeepsItsFirstTwoBytesAndTheRampIsTheFiles) {
  ColorTableFixtureRecord record;
  record.name = "Adobe";
  record.profileSlots[0] = {0x34, 0x12, 0xFF, 0xFF};
  record.profileSlots[14] = {0x07, 0x00, 0xAA, 0xBB};
  record.rampBase = {100, 1000, 60000};
  const ColorSpaceRecord got =
      ColorTableEntries(ImageOf(ColorTableWriter().Record(10, record)))[10].record;
  // Only the first two bytes of a slot count, read as little-endian: 0x34, 0x12 gives 0x1234, and
  // the 0xFF bytes are dropped.
  EXPECT_EQ(got.profile.cbSize, 0x1234);
  EXPECT_EQ(got.profile.Type, 7);
  EXPECT_EQ(got.profile.whtX, 0);
  EXPECT_EQ(got.ramp.channel[0][0], 100);
  // Each channel's entry i is its base plus i: 1000 + 255 = 1255, and 60000 + 255 = 60255 still
  // fits in 16 bits.
  EXPECT_EQ(got.ramp.channel[1][255], 1255);
  EXPECT_EQ(got.ramp.channel[2][255], static_cast<std::uint16_t>(60255));
}

TEST(ColorTableImageTest, TextFieldsEndAtTheirNulOrTheirBound) {
  ColorTableFixtureRecord longName;
  longName.name = std::string(600, 'n');  // fills the whole field, no NUL
  ColorTableWriter writer;
  // The 600-character name and the 70-character code both overrun their fields.
  writer.Code(std::string(70, 'C')).Record(0, longName);
  // What follows each field is not part of its text.
  writer.Bytes(kColorTableCodeSize, {'X', 'Y'});
  writer.Bytes(kColorTableRecordsOffset + kColorTableNameSize, {'M', 'M'});
  const ColorTableImage image = ImageOf(writer);
  // The code stops at kColorTableCodeSize, and the 'X', 'Y' written just after it are not part of
  // it.
  EXPECT_EQ(ColorTablePanelCode(image), std::string(kColorTableCodeSize, 'C'));
  EXPECT_EQ(ColorTableEntries(image)[0].name, std::string(kColorTableNameSize, 'n'));
  // The last record's name at the very end of a full file of letters.
  std::vector<std::uint8_t> letters(kColorTableFileSize, 'z');
  const ColorTableImage full = ColorTableImageOf(letters.data(), letters.size());
  // Even record 10's name, at the very end of a file with no NULs, stays within its bound.
  EXPECT_EQ(ColorTableEntries(full)[10].name.size(), kColorTableNameSize);
  EXPECT_EQ(ColorTablePanelCode(full).size(), kColorTableCodeSize);
}

TEST(ColorTableImageTest, AShortFileReadsAsZerosAndALongOneIsCut) {
  const float gamut[8] = {0.64f, 0.33f, 0.30f, 0.60f, 0.15f, 0.06f, 0.3127f, 0.329f};
  ColorTableFixtureRecord record;
  record.name = "Late";
  record.matrix = {9, 9, 9, 9, 9, 9, 9, 9, 9};
  const ColorTableWriter writer =
      ColorTableWriter().Code("ABC1234").NativeGamut(gamut).Record(1, record);
  // Up to the red y of the native gamut and nothing of the records.
  const ColorTableImage shortImage = ImageOf(writer, 66);
  EXPECT_EQ(ColorTablePanelCode(shortImage), "ABC1234");
  const GamutXy got = ColorTableNativeGamut(shortImage);
  EXPECT_FLOAT_EQ(got.rx, 0.64f);
  EXPECT_FLOAT_EQ(got.ry, 0.33f);
  EXPECT_EQ(got.gx, 0);
  EXPECT_EQ(got.wy, 0);
  EXPECT_EQ(ColorTableEntries(shortImage)[1].name, "");
  EXPECT_EQ(ColorTableEntries(shortImage)[1].record.gamutValues[0], 0);

  const GamutXy full = ColorTableNativeGamut(ImageOf(writer));
  EXPECT_FLOAT_EQ(full.wx, 0.3127f);
  EXPECT_FLOAT_EQ(full.wy, 0.329f);
  std::vector<std::uint8_t> longer = writer.Image();
  longer.resize(kColorTableFileSize + 100, 0xEE);
  // Bytes beyond the file length are ignored, so a longer image equals the full one.
  EXPECT_EQ(ColorTableImageOf(longer.data(), longer.size()), ImageOf(writer));
  // A null pointer gives an empty image whatever length is passed.
  EXPECT_EQ(ColorTableImageOf(nullptr, 10), ColorTableImage{});
}

TEST(ColorTableImageTest, TheCodeMatchesTheDisplayInAnyCaseAndLowersThePnpId) {
  const struct {
    const char* code;
    const char* pnpId;
    bool matches;
  } cases[] = {
      {"ABC1234", "abc1234", true},  {"abc1234", "ABC1234", true},   {"AbC1234", "aBc1234", true},
      {"ABC1234", "ABC1235", false}, {"ABC1234", "ABC12345", false}, {"", "", true},
  };
  for (const auto& c : cases) {
    std::string pnpId = c.pnpId;
    // Matching ignores case and needs the same length; pnpId is passed by reference and is lowered
    // in place.
    EXPECT_EQ(ColorTableCodeMatches(c.code, pnpId), c.matches) << c.code << " " << c.pnpId;
    for (char ch : pnpId) EXPECT_FALSE(ch >= 'A' && ch <= 'Z') << pnpId;
  }
}

TEST(ColorTableImageTest, ARecordWithAMatrixValueThatIsNoFiniteFloatIsUnusable) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double denormal = std::numeric_limits<double>::denorm_min();
  const double beyond = std::nextafter(static_cast<double>(FLT_MAX), inf);
  const struct {
    double value;
    bool usable;
  } cases[] = {
      {nan, false},     {inf, false},     {-inf, false},    {1e300, false},
      {-1e300, false},  {beyond, false},  {-beyond, false}, {FLT_MAX, true},
      {-FLT_MAX, true}, {denormal, true}, {-0.0, true},     {0.5, true},
  };
  // Twelve cases over nine places: the positions run 0 to 8 and then 0, 1, 2 again.
  int position = 0;
  for (const auto& c : cases) {
    // Each value at another place of the matrix, the rest of it ordinary.
    ColorTableFixtureRecord record;
    record.name = "Odd";
    record.matrix = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    record.matrix[position] = c.value;
    record.rampBase = {1, 2, 3};
    const ColorTableEntry entry =
        ColorTableEntries(ImageOf(ColorTableWriter().Record(4, record)))[4];
    SCOPED_TRACE(testing::Message() << c.value << " at D" << position);
    EXPECT_EQ(entry.usable, c.usable);
    EXPECT_EQ(entry.name, "Odd");
    for (float v : entry.record.gamutValues) EXPECT_TRUE(std::isfinite(v)) << v;
    if (!c.usable) {
      // An unusable record keeps none of its matrix: every gamut value is 0.
      for (float v : entry.record.gamutValues) EXPECT_EQ(v, 0) << "nothing of the matrix";
    } else {
      // D(position) lies at row position % 3, column position / 3.
      const int row = position % 3, column = position / 3;
      // For example, position 5 lies at row 2, column 1, which is gamutValues[7].
      EXPECT_EQ(entry.record.gamutValues[3 * row + column], static_cast<float>(c.value));
    }
    position = (position + 1) % 9;
  }
  // The other records of the file stay usable.
  ColorTableFixtureRecord broken;
  // Only record 0 gets a NaN; every other record of the same file must stay usable.
  broken.matrix[8] = nan;
  const std::vector<ColorTableEntry> entries =
      ColorTableEntries(ImageOf(ColorTableWriter().Record(0, broken)));
  EXPECT_FALSE(entries[0].usable);
  for (size_t k = 1; k < entries.size(); ++k) EXPECT_TRUE(entries[k].usable) << k;
}
