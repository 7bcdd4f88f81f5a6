// The Intel display's colour rules: the conversion records of a set and a reset, the vendor
// record of a correction, and the ramp resampled through splines.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "backends/intel/color/intel_csc_record.h"
#include "backends/intel/color/intel_ramp_resample.h"
#include "colorengine/vendor/records/vendor_gamut_record.h"

namespace {

// Copies the nine floats into a vector so that EXPECT_EQ compares every value and prints all nine
// on a mismatch.
std::vector<float> Floats(const float (&m)[9]) { return std::vector<float>(m, m + 9); }

// Reads nine floats 4 bytes apart from `offset`; for example, an offset of 20 covers bytes 20 to
// 55.
std::vector<float> FloatsAt(const VendorGamutRecord& record, size_t offset) {
  std::vector<float> values;
  for (size_t i = 0; i < 9; ++i) values.push_back(RecordFloat(record, offset + 4 * i));
  return values;
}

const float kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

}  // namespace

TEST(IntelCscRecordTest, ASetTakesBothMatricesOfTheBlockAndSetsTheFlags) {
  uint8_t block[92];
  // 0xEE marks every byte the test does not set, so a field the record took from the wrong place
  // shows up as that pattern.
  std::memset(block, 0xEE, sizeof(block));
  float first[9], second[9];
  for (int i = 0; i < 9; ++i) {
    first[i] = 0.1f * static_cast<float>(i);
    second[i] = -1.0f - static_cast<float>(i);
  }
  // Each matrix is 36 bytes: the first lies at bytes 8..43 and the second directly after it, at
  // 44..79.
  std::memcpy(block + 8, first, sizeof(first));
  std::memcpy(block + 44, second, sizeof(second));
  const igfx::CscRecord record = intel_color::SetRecordOf(block, 0x205);
  EXPECT_EQ(record.bEnable, 1u);
  EXPECT_EQ(record.ulReserved, 0x205u);
  EXPECT_EQ(Floats(record.firstMatrix), Floats(first));
  EXPECT_EQ(Floats(record.secondMatrix), Floats(second));
  EXPECT_EQ(record.matrixFlag, 1);
  EXPECT_EQ(record.reserved[0] | record.reserved[1] | record.reserved[2], 0);
  // The block's own bytes at this field are 0xEE, so a 0 here shows the record sets the word
  // itself.
  EXPECT_EQ(record.dwIsSupported, 0u) << "the block's own words are not sent";
  EXPECT_EQ(record.dwFlag, 1u);
}

TEST(IntelCscRecordTest, AResetSendsTheIdentityWithTheCallersEnable) {
  // An enable of 7 shows that the caller's value passes through as given rather than being turned
  // into 1.
  for (uint32_t enable : {0u, 1u, 7u}) {
    SCOPED_TRACE(enable);
    const igfx::CscRecord record = intel_color::ResetRecordOf(enable, 0x100);
    EXPECT_EQ(record.bEnable, enable);
    EXPECT_EQ(record.ulReserved, 0x100u);
    EXPECT_EQ(Floats(record.firstMatrix), Floats(kIdentity));
    EXPECT_EQ(Floats(record.secondMatrix), Floats(kIdentity));
    EXPECT_EQ(record.matrixFlag, 1);
    EXPECT_EQ(record.dwFlag, 1u);
  }
}

// Row-major in both matrices, as single-precision floats; words 12 and 100 are 1.
TEST(IntelCscRecordTest, TheVendorRecordOfACorrectionHoldsItRowMajorInBothMatrices) {
  const double m[9] = {0.92, 0.05, 0.01, 0.02, 0.9, 0.03, 0.0, 0.03, 0.8};
  const VendorGamutRecord record = intel_color::GamutRecordOf(m);
  std::vector<float> expected;
  for (double v : m) expected.push_back(static_cast<float>(v));
  // 20 + 36 = 56, so the second matrix follows the first with no gap and ends at byte 92.
  EXPECT_EQ(FloatsAt(record, 20), expected);
  EXPECT_EQ(FloatsAt(record, 56), expected);
  EXPECT_EQ(RecordWord(record, 12), 1u);
  EXPECT_EQ(RecordWord(record, 100), 1u);
  // The fields checked above are zeroed in a copy; every remaining byte must then be zero, so the
  // record sets nothing else.
  VendorGamutRecord rest = record;
  std::memset(rest.bytes + 12, 0, 4);
  std::memset(rest.bytes + 20, 0, 72);
  std::memset(rest.bytes + 100, 0, 4);
  for (size_t i = 0; i < sizeof(rest.bytes); ++i) ASSERT_EQ(rest.bytes[i], 0) << i;
}

// The resampler repeats every ramp it is given, the end entries included; the output's header
// stays as the caller left it.
TEST(IntelRampResampleTest, EveryRampComesBackAsItWentIn) {
  // These ramps cover the identity, per-channel offsets, a falling ramp, a flat maximum and an
  // alternating 0/65535 ramp, which tests the end entries hardest.
  uint16_t (*const ramps[])(int c, int i) = {
      [](int, int i) { return static_cast<uint16_t>(257 * i); },
      [](int c, int i) { return static_cast<uint16_t>(200 * i + c); },
      [](int c, int i) { return static_cast<uint16_t>(65535 - 250 * i - c); },
      [](int, int) { return static_cast<uint16_t>(65535); },
      [](int, int i) { return static_cast<uint16_t>(i % 2 == 0 ? 0 : 65535); },
  };
  for (size_t r = 0; r < sizeof(ramps) / sizeof(ramps[0]); ++r) {
    SCOPED_TRACE(r);
    GammaRampRecord in{};
    in.header[0] = 5;
    for (int c = 0; c < 3; ++c) {
      for (int i = 0; i < 256; ++i) in.ramp[c][i] = ramps[r](c, i);
    }
    GammaRampRecord out{};
    // A marker in the output header that the call must leave alone, while header[0] from the input
    // must not be copied over.
    out.header[1] = 9;
    EXPECT_EQ(intel_color::ResampleRampThroughSplines(in, &out), 1);
    EXPECT_EQ(std::memcmp(out.ramp, in.ramp, sizeof(in.ramp)), 0);
    EXPECT_EQ(out.header[0], 0);
    EXPECT_EQ(out.header[1], 9);
  }
  // With no output record the call gives 0.
  EXPECT_EQ(intel_color::ResampleRampThroughSplines(GammaRampRecord{}, nullptr), 0);
}
