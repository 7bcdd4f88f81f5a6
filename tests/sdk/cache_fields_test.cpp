/*
 * Exercises the helpers that read and write the fields of a cache slot at the cache_layout
 * offsets. 32-bit values round-trip, and bounded reads clamp to the range from 0 to the limit.
 * Text reads stop at the end of the field with or without a terminator. Text writes are cut to the
 * field and zero the rest of it. A null block reads as zero or empty.
 */
#include "sdk/cache/cache_fields.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "sdk/cache/cache_layout.h"

namespace {

using namespace cache_layout;

TEST(CacheFieldsTest, StoredLengthsAreClampedToTheirField) {
  std::vector<uint8_t> slot(kSlotSize, 0);
  const struct {
    int32_t stored;
    int32_t read;
  } cases[] = {{0, 0},        {17, 17}, {1024, 1024},  {1025, 1024},
               {99999, 1024}, {-1, 0},  {INT32_MIN, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    WriteCacheInt32(slot.data(), kCapLength, c.stored);
    // The plain read returns the stored value unclamped.
    EXPECT_EQ(c.stored, ReadCacheInt32(slot.data(), kCapLength));
    EXPECT_EQ(c.read,
              ReadCacheBounded(slot.data(), kCapLength, static_cast<int32_t>(kCapTextSize)));
  }
}

TEST(CacheFieldsTest, UnterminatedTextStopsAtTheFieldEnd) {
  std::vector<uint8_t> slot(kSlotSize, 0);
  std::memset(slot.data() + kCapText, 'A', kCapTextSize);
  // A nonzero next field shows that the read does not run past kCapTextSize bytes.
  std::memset(slot.data() + kDiscreteVcp, 'B', 16);  // the following field is not a terminator
  EXPECT_EQ(std::string(kCapTextSize, 'A'), ReadCacheText(slot.data(), kCapText, kCapTextSize));

  char small[10];
  // A 10-byte buffer takes 9 characters and the terminator, and the count returned is 9.
  EXPECT_EQ(9u, ReadCacheText(slot.data(), kCapText, kCapTextSize, small, sizeof(small)));
  EXPECT_EQ(std::string(9, 'A'), small);
}

TEST(CacheFieldsTest, TextRoundTripsAndIsCutToItsField) {
  // 0xCC marks the bytes that the write leaves alone.
  std::vector<uint8_t> slot(kSlotSize, 0xCC);
  WriteCacheText(slot.data(), kMccsVersion, kMccsVersionSize, "2.2");
  EXPECT_EQ("2.2", ReadCacheText(slot.data(), kMccsVersion, kMccsVersionSize));
  EXPECT_EQ(0, slot[kMccsVersion + kMccsVersionSize - 1]);  // rest of the field zeroed
  EXPECT_EQ(0xCC, slot[kMccsVersion + kMccsVersionSize]);   // next field untouched

  const std::string longText(200, 'x');
  WriteCacheText(slot.data(), kFirmware, kFirmwareSize, longText.c_str());
  // 200 characters are cut to kFirmwareSize - 1, one short of the field.
  EXPECT_EQ(std::string(kFirmwareSize - 1, 'x'),
            ReadCacheText(slot.data(), kFirmware, kFirmwareSize));
  EXPECT_EQ(0xCC, slot[kFirmware + kFirmwareSize]);
}

TEST(CacheFieldsTest, NullBlockReadsAsEmpty) {
  char out[4] = {'z', 'z', 'z', 'z'};
  EXPECT_EQ(0, ReadCacheInt32(nullptr, kGpuCount));
  EXPECT_EQ(0, ReadCacheBounded(nullptr, kCapLength, 5));
  EXPECT_EQ("", ReadCacheText(nullptr, kCapText, kCapTextSize));
  EXPECT_EQ(0u, ReadCacheText(nullptr, kCapText, kCapTextSize, out, sizeof(out)));
  // The output buffer is still terminated when the block is null.
  EXPECT_EQ('\0', out[0]);
  WriteCacheInt32(nullptr, 0, 1);
  WriteCacheText(nullptr, 0, 10, "x");
}

}  // namespace
