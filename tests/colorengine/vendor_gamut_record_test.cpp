// The vendor records byte by byte, and the conversions of numbers into them.
#include "colorengine/vendor/records/vendor_gamut_record.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

#include "colorengine/vendor/records/nv_color_record_image.h"
#include "colormath/matrix_ops.h"

namespace {

// Every byte outside [begin, end) of the listed ranges is 0.
void ExpectZeroOutside(const VendorGamutRecord& r,
                       std::initializer_list<std::pair<size_t, size_t>> used) {
  // Each range is half-open, so a byte is allowed if any range holds it.
  for (size_t i = 0; i < sizeof(r.bytes); ++i) {
    bool inside = false;
    for (const auto& range : used) inside = inside || (i >= range.first && i < range.second);
    if (!inside) {
      EXPECT_EQ(r.bytes[i], 0) << "byte " << i;
    }
  }
}

}  // namespace

TEST(VendorGamutRecordTest, TheAmdRecord) {
  const AmdGamutWords words{{3127, 3289}, {6399, 3300}, {3000, 6000}, {1500, 599}};
  const VendorGamutRecord r = PackAmdGamut(words, 16, 16);
  // Fourteen 32-bit words at 4-byte steps: 1, two zeros, 3, the two vendor words given, then the
  // white, red, green and blue pairs.
  const uint32_t expected[] = {1, 0, 0, 3, 16, 16, 3127, 3289, 6399, 3300, 3000, 6000, 1500, 599};
  for (size_t i = 0; i < 14; ++i) EXPECT_EQ(RecordWord(r, 4 * i), expected[i]) << "word " << i;
  // The leading 1 fills only byte 0, and the rest of the data lies in bytes 12 to 55.
  ExpectZeroOutside(r, {{0, 1}, {12, 56}});
  // Little-endian: 3127 = 0x0C37.
  EXPECT_EQ(r.bytes[24], 0x37);
  EXPECT_EQ(r.bytes[25], 0x0C);
  // Unpacking must give back exactly the words packed.
  const AmdGamutWords back = UnpackAmdGamut(r);
  EXPECT_EQ(std::memcmp(&back, &words, sizeof(words)), 0);
}

TEST(VendorGamutRecordTest, AmdChromaticityWordsTruncateAndRefuseWhatHasNoInteger) {
  struct Case {
    double value;
    int32_t word;
  };
  const double inf = std::numeric_limits<double>::infinity();
  for (const Case& c :
       {Case{0.63999998569, 6399}, Case{0.33000001311, 3300}, Case{-0.01234, -123}, Case{0, 0},
        Case{std::nan(""), 0}, Case{inf, 0}, Case{-inf, 0}, Case{214748.3647, 2147483647},
        Case{214748.3648, 0}, Case{-214748.3648, -2147483647 - 1}, Case{-214748.3649, 0},
        Case{1e300, 0}}) {
    // The value times 10000 is truncated toward zero: 0.63999998569 gives 6399, and -0.01234 gives
    // -123.4 and then -123. A product outside int32 gives 0, as NaN and the infinities do:
    // 214748.3647 fits as 2147483647, but 214748.3648 would be 2147483648 and gives 0. On the
    // negative side -214748.3648 still fits as the smallest int32.
    EXPECT_EQ(AmdChromaticityWord(c.value), c.word) << c.value;
  }
}

TEST(VendorGamutRecordTest, ChromaticityOfAColumnWithoutSumIsZero) {
  // Starting at 9 shows the outputs are always written.
  double x = 9, y = 9;
  const double d65[3] = {0.95047, 1, 1.08883};
  ChromaticityOf(d65, &x, &y);
  EXPECT_NEAR(x, 0.3127, 1e-4);
  EXPECT_NEAR(y, 0.3290, 1e-4);
  // A zero sum, a NaN, and three times 1e308, which overflows to infinity, all give 0, 0.
  const double cases[][3] = {{0, 0, 0}, {1, -1, 0}, {std::nan(""), 1, 1}, {1e308, 1e308, 1e308}};
  for (const auto& xyz : cases) {
    x = y = 9;
    ChromaticityOf(xyz, &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
  }
}

TEST(VendorGamutRecordTest, TheIntelRecord) {
  const ColorMatrix rows = {1, 0.5, 0, 0.25, 1, 0, 0, 0.125, 1};
  const VendorGamutRecord r = PackIntelGamut(rows);
  EXPECT_EQ(RecordWord(r, 12), 1u);
  EXPECT_EQ(RecordWord(r, 100), 1u);
  // Unlike the engine, the packer does not transpose: the nine values keep their row-major order
  // from byte 56.
  for (size_t i = 0; i < 9; ++i) EXPECT_EQ(RecordFloat(r, 56 + 4 * i), rows[i]) << i;
  // Besides the floats, only the flag words at bytes 12 and 100 are used.
  ExpectZeroOutside(r, {{12, 13}, {56, 92}, {100, 101}});
}

TEST(VendorGamutRecordTest, TheNvidiaRecordIsTheImageAtByte12) {
  const ColorMatrix rows = {0.9, 0.1, 0, 0.05, 0.95, 0, 0, 0.02, 0.98};
  const VendorGamutRecord r = PackNvidiaGamut(rows, 3, 3);
  // The image starts at byte 12 with its version word. The two vendor words come next, then zeros
  // at 24 and 28, flag words at 32 and 84, and the two 3x4 float blocks at 36 and 88.
  ExpectZeroOutside(r, {{12, 24}, {32, 36}, {36, 84}, {84, 88}, {88, 136}});
  EXPECT_EQ(RecordWord(r, 12), 0x0002008Cu);
  EXPECT_EQ(RecordWord(r, 16), 3u);
  EXPECT_EQ(RecordWord(r, 20), 3u);
  EXPECT_EQ(RecordWord(r, 24), 0u);
  EXPECT_EQ(RecordWord(r, 28), 0u);
  EXPECT_EQ(RecordWord(r, 32), 1u);
  EXPECT_EQ(RecordWord(r, 84), 1u);
  for (int row = 0; row < 3; ++row) {
    for (int c = 0; c < 4; ++c) {
      // The first block is the identity, and the second holds the rows given with a zero fourth
      // column.
      EXPECT_EQ(RecordFloat(r, 36 + 16 * row + 4 * c), row == c ? 1.0f : 0.0f);
      const float block2 = c < 3 ? static_cast<float>(rows[3 * row + c]) : 0.0f;
      EXPECT_EQ(RecordFloat(r, 88 + 16 * row + 4 * c), block2) << row << " " << c;
    }
  }
  const NvColorRecordImage image = NvImageOf(r);
  EXPECT_EQ(image.version, kNvColorRecordImageVersion);
  EXPECT_EQ(image.decodeTable, 0u);
  EXPECT_EQ(image.rampTable, 0u);
  VendorGamutRecord again{};
  // Writing the image back must reproduce every byte of the record.
  PutNvImage(image, &again);
  EXPECT_EQ(std::memcmp(again.bytes, r.bytes, sizeof(r.bytes)), 0);
}

TEST(VendorGamutRecordTest, AnImageNeedsItsHundredAndFortyBytes) {
  uint8_t bytes[141] = {};
  bytes[0] = 0x8C;
  // Byte 139 is the last of the 140 an image needs, and it lands in the top byte of reserved2[1],
  // as the version shows the words are little-endian.
  bytes[139] = 7;
  NvColorRecordImage image{};
  image.vendorWord1 = 42;
  EXPECT_FALSE(NvImageFromBytes(bytes, 139, &image));
  EXPECT_FALSE(NvImageFromBytes(nullptr, 140, &image));
  EXPECT_EQ(image.vendorWord1, 42u) << "a refused image is left alone";
  // More than 140 bytes is accepted; only the first 140 are read.
  EXPECT_TRUE(NvImageFromBytes(bytes, 141, &image));
  EXPECT_EQ(image.version, 0x8Cu);
  EXPECT_EQ(image.reserved2[1], 7u << 24);
}

TEST(VendorGamutRecordTest, OnlyFiniteFloatsFitARecord) {
  const double inf = std::numeric_limits<double>::infinity();
  // The next double above FLT_MAX, the smallest value that no longer fits a float.
  const double beyond = std::nextafter(static_cast<double>(FLT_MAX), inf);
  const struct {
    double value;
    bool fits;
  } doubles[] = {{std::nan(""), false}, {inf, false},     {-inf, false},
                 {1e300, false},        {beyond, false},  {-beyond, false},
                 {FLT_MAX, true},       {-FLT_MAX, true}, {0, true},
                 {-2.5, true},          {DBL_MIN, true}};
  for (const auto& c : doubles) {
    ColorMatrix m = IdentityColorMatrix();
    m[7] = c.value;
    EXPECT_EQ(FitsVendorRecord(m), c.fits) << c.value;
  }
  const float finf = std::numeric_limits<float>::infinity();
  const struct {
    float value;
    bool fits;
  } floats[] = {{std::nanf(""), false}, {finf, false}, {-finf, false},
                {FLT_MAX, true},        {0, true},     {-2.5f, true}};
  for (const auto& c : floats) {
    const float values[3] = {1, c.value, 0};
    EXPECT_EQ(FitsVendorRecord(values, 3), c.fits) << c.value;
    // The count limits the check, so the bad middle value is not seen.
    EXPECT_TRUE(FitsVendorRecord(values, 1)) << "only the values counted";
  }
}

TEST(VendorGamutRecordTest, AMatrixThatDoesNotFitGivesTheIdentityInTheNvidiaAndIntelRecords) {
  const ColorMatrix identity = IdentityColorMatrix();
  for (double bad : {std::nan(""), std::numeric_limits<double>::infinity(), -1e300}) {
    ColorMatrix rows = {0.9, 0.1, 0, 0.05, 0.95, 0, 0, 0.02, 0.98};
    rows[4] = bad;
    const VendorGamutRecord nvidia = PackNvidiaGamut(rows, 3, 3);
    const VendorGamutRecord intel = PackIntelGamut(rows);
    // A matrix that does not fit gives the same 152 bytes as the identity in both layouts.
    EXPECT_EQ(std::memcmp(nvidia.bytes, PackNvidiaGamut(identity, 3, 3).bytes, 152), 0) << bad;
    EXPECT_EQ(std::memcmp(intel.bytes, PackIntelGamut(identity).bytes, 152), 0) << bad;
    // Every float of both NVidia blocks, and of the Intel block below, must come out finite.
    for (size_t at = 36; at < 136; at += 4) {
      EXPECT_TRUE(std::isfinite(RecordFloat(nvidia, at))) << bad << " at " << at;
    }
    for (size_t at = 56; at < 92; at += 4) {
      EXPECT_TRUE(std::isfinite(RecordFloat(intel, at))) << bad << " at " << at;
    }
  }
}
