// The NVIDIA display's colour rules: the records of a colour space, a gamut write and a ramp
// write, the decode and ramp tables, and the message that carries them to the back-end.
#include <gtest/gtest.h>

#include <cstring>

#include "backends/nvidia/color/nv_color_message.h"
#include "backends/nvidia/color/nv_color_tables.h"
#include "backends/nvidia/color/nv_color_writes.h"
#include "colormath/transfer_curves.h"

namespace {

// Wraps SrgbDecodeDouble as the DecodeCurve that both table builders take.
const DecodeCurve kSrgbDecode = [](double x) { return SrgbDecodeDouble(x); };

// Same shape as the ramp BuildRampTable reads: three channels of 256 16-bit entries.
struct Ramp {
  uint16_t channel[3][256];
};

// 257 * i maps 0 to 0 and 255 to 65535, so each 8-bit index is spread over the full 16-bit range;
// for example, i = 128 gives 32896.
Ramp IdentityRamp() {
  Ramp ramp;
  for (auto& channel : ramp.channel) {
    for (int i = 0; i < 256; ++i) channel[i] = static_cast<uint16_t>(257 * i);
  }
  return ramp;
}

// Gives the fields that a prepare step may keep non-default values, so a test can tell what it
// rewrites from what it leaves. block1Flags has bit 0 clear and block2Flags has it set, and
// matrix1 stays all zero.
NvColorRecordImage Filled() {
  NvColorRecordImage image{};
  image.version = 0x1234;
  image.vendorWord1 = 9;
  image.block1Flags = 0x6;  // other bits of the flags are kept
  image.block2Flags = 0x7;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 4; ++c) image.matrix2[r][c] = 0.5f;
  }
  return image;
}

}  // namespace

// The 3x3 matrix goes row by row into the first three columns of matrix1, and `fourth` fills
// column 3; the vendor words become 3, only bit 0 of block1Flags is set, and matrix2 and both
// table fields are left zero.
TEST(NvColorWritesTest, TheRecordOfAColourSpace) {
  const double m[9] = {0.9, 0.1, 0, 0.05, 0.95, 0, 0.01, 0.02, 0.97};
  const double fourth[3] = {0.25, -0.5, 0.125};
  const NvColorRecordImage image = ColorSpaceImage(m, fourth);
  EXPECT_EQ(image.version, 0x0002008Cu);
  EXPECT_EQ(image.vendorWord1, 3u);
  EXPECT_EQ(image.vendorWord2, 3u);
  EXPECT_EQ(image.reserved1[0] | image.reserved1[1], 0u);
  EXPECT_EQ(image.block1Flags, 1u);
  EXPECT_EQ(image.block2Flags, 0u);
  for (int j = 0; j < 3; ++j) {
    for (int c = 0; c < 3; ++c) EXPECT_EQ(image.matrix1[j][c], static_cast<float>(m[3 * j + c]));
    EXPECT_EQ(image.matrix1[j][3], static_cast<float>(fourth[j]));
  }
  EXPECT_TRUE(IsAllZero(image.matrix2));
  EXPECT_EQ(image.decodeTable | image.rampTable, 0u);
}

TEST(NvColorWritesTest, AGamutWriteEnablesBlockOneOnlyAndMendsAZeroMatrix) {
  NvColorRecordImage image = Filled();
  // Bit 0 is set in block1Flags (0x6 to 0x7) and cleared in block2Flags (0x7 to 0x6), the vendor
  // words become 3, and the all-zero matrix1 from Filled becomes the identity.
  PrepareGamutWrite(&image);
  EXPECT_EQ(image.block1Flags, 0x7u);
  EXPECT_EQ(image.block2Flags, 0x6u);
  EXPECT_EQ(image.vendorWord1, 3u);
  EXPECT_EQ(image.vendorWord2, 3u);
  EXPECT_EQ(image.version, 0x1234u) << "the back-end sets the version word";
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 4; ++c) EXPECT_EQ(image.matrix1[r][c], r == c ? 1.0f : 0.0f);
  }
  // One non-zero entry is enough for matrix1 to count as set, even with [0][0] cleared.
  image.matrix1[0][3] = 0.75f;
  image.matrix1[0][0] = 0;
  PrepareGamutWrite(&image);
  EXPECT_EQ(image.matrix1[0][0], 0.0f) << "a matrix that is not all zero is sent as it is";
}

TEST(NvColorWritesTest, ARampWriteEnablesBothBlocksWithAUnitDiagonalInMatrixTwo) {
  NvColorRecordImage image = Filled();
  // Bit 0 is set in both flag words; only matrix2's diagonal is forced to 1, so its other 0.5
  // entries stay; the zero matrix1 gets a unit diagonal.
  PrepareRampWrite(&image);
  EXPECT_EQ(image.block1Flags, 0x7u);
  EXPECT_EQ(image.block2Flags, 0x7u);
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(image.matrix1[r][r], 1.0f);
    for (int c = 0; c < 4; ++c) EXPECT_EQ(image.matrix2[r][c], r == c ? 1.0f : 0.5f);
  }
}

TEST(NvColorTablesTest, TheDecodeTableAndTheRampTableOfTheIdentity) {
  // 1024 entries: entry i holds decode(i / 1023) as a float in all three channels.
  const NvColorTable decode = BuildDecodeTable(kSrgbDecode);
  ASSERT_EQ(decode.size(), 1024u);
  for (size_t i : {0, 1, 511, 1023}) {
    const float v = static_cast<float>(SrgbDecodeDouble(i / 1023.0));
    for (float channel : decode[i].rgb) EXPECT_EQ(channel, v) << i;
  }
  // The identity ramp's table starts at 0 and ends at 1.
  const NvColorTable ramp = BuildRampTable(IdentityRamp().channel, kSrgbDecode);
  ASSERT_EQ(ramp.size(), 1024u);
  for (float channel : ramp[0].rgb) EXPECT_EQ(channel, 0.0f);
  for (float channel : ramp[1023].rgb) EXPECT_FLOAT_EQ(channel, 1.0f);
  // Indexed by linear light: at t the identity ramp gives the encoded value of t.
  for (float channel : ramp[511].rgb) EXPECT_NEAR(channel, SrgbEncodeDouble(511 / 1023.0), 2e-3);
}

TEST(NvColorTablesTest, ARampOfOneHundredAndTwentyEightTimesTheIndexEndsWellBelowOne) {
  uint16_t ramp[3][256];
  for (auto& channel : ramp) {
    for (int i = 0; i < 256; ++i) channel[i] = static_cast<uint16_t>(128 * i);
  }
  ramp[2][255] = 65535;  // the channels are fitted each on its own
  // 128 * 255 = 32640, so red ends at 32640 / 65535, about 0.498. Green, with the same entries,
  // stays below 0.5, so blue's end at 65535 does not lift it.
  const NvColorTable table = BuildRampTable(ramp, kSrgbDecode);
  EXPECT_NEAR(table[1023].rgb[0], 128 * 255 / 65535.0, 1e-6);
  EXPECT_LT(table[1023].rgb[1], 0.5f);
  EXPECT_FLOAT_EQ(table[1023].rgb[2], 1.0f);
}

TEST(NvColorMessageTest, ARecordAloneOrWithBothTables) {
  NvColorRecordImage image = Filled();
  const NvColorTable decode = BuildDecodeTable(kSrgbDecode);
  const NvColorTable ramp = BuildRampTable(IdentityRamp().channel, kSrgbDecode);
  NvColorMessage message;
  // A record with no tables decodes to empty tables, and ToNvapiRecord gives null table pointers
  // with the library's record version.
  ASSERT_TRUE(DecodeColorMessage(EncodeColorMessage(image), &message));
  EXPECT_TRUE(message.decode.empty() && message.ramp.empty());
  nvapi::ColorRecord record = ToNvapiRecord(message);
  EXPECT_EQ(record.version, nvapi::kColorRecordVersion);
  EXPECT_EQ(record.decodeTable, nullptr);
  EXPECT_EQ(record.rampTable, nullptr);

  const std::string full = EncodeColorMessage(image, decode, ramp);
  // 140 bytes of record plus two tables; 12288 is 1024 × 12, three 4-byte floats an entry.
  ASSERT_EQ(full.size(), 140u + 2 * 12288u);
  ASSERT_TRUE(DecodeColorMessage(full, &message));
  record = ToNvapiRecord(message);
  ASSERT_NE(record.decodeTable, nullptr);
  ASSERT_NE(record.rampTable, nullptr);
  EXPECT_EQ(std::memcmp(record.decodeTable, decode.data(), kNvColorTableBytes), 0);
  EXPECT_EQ(std::memcmp(record.rampTable, ramp.data(), kNvColorTableBytes), 0);
  EXPECT_EQ(std::memcmp(record.matrix2, image.matrix2, sizeof(image.matrix2)), 0);
  EXPECT_EQ(record.block1Flags, image.block1Flags);
  EXPECT_EQ(record.vendorWord1, image.vendorWord1);

  // Converting back sets version 0x0002008C and zeroes both table fields; every other byte matches
  // the record that was sent.
  const NvColorRecordImage back = ToImage(record);
  EXPECT_EQ(back.version, 0x0002008Cu);
  EXPECT_EQ(back.decodeTable | back.rampTable, 0u);
  image.version = 0x0002008C;
  EXPECT_EQ(std::memcmp(&back, &image, sizeof(image)), 0);

  // Zero-filled input is refused when empty, one byte short of or over the record, with a single
  // table, or one byte past both tables.
  for (size_t size : {0ul, 139ul, 141ul, 140ul + 12288ul, 140ul + 2 * 12288ul + 1}) {
    EXPECT_FALSE(DecodeColorMessage(std::string(size, '\0'), &message)) << size;
  }
}
