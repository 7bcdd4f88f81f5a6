/*
 * Tests the fixed-size binary record of calibration readings. EncodeNativeDataRecord lays out four
 * series of 12-byte xyY entries, a black entry, the identity texts, a count and reserved bytes at
 * fixed offsets, with each float little-endian. NativeDataChecksum covers only the readings, and
 * CopyNativeRecordText fills the identity fields. Each test starts from ZeroNativeDataRecord, so
 * only the bytes it sets are non-zero.
 */
#include "app/calibrator/native_record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Adds the stored checksum byte to every checksummed byte, modulo 256. A correct checksum makes
// the result zero, so the checksum is the negated byte sum.
unsigned SumOfCheckedBytesAndChecksum(const NativeRecordBytes& bytes) {
  unsigned sum = bytes[kNativeChecksumOffset];
  for (size_t i = 0; i < kNativeChecksummedBytes; ++i) sum += bytes[i];
  return sum & 0xFF;
}

TEST(NativeDataRecord, EncodesRedEntryZeroLittleEndianAndChecksumsIt) {
  NativeDataRecord record = ZeroNativeDataRecord();
  record.red[0] = {0.64f, 0.34f, 12.5f};
  const NativeRecordBytes bytes = EncodeNativeDataRecord(record);
  // The twelve bytes are red[0]'s x, y and Y floats, each stored little-endian. They sum to 839,
  // which is 0x47 modulo 256, and 0x100 - 0x47 gives the expected 0xB9.
  const uint8_t expected[12] = {0x0A, 0xD7, 0x23, 0x3F, 0x7B, 0x14,
                                0xAE, 0x3E, 0x00, 0x00, 0x48, 0x41};
  for (size_t i = 0; i < 12; ++i) EXPECT_EQ(bytes[i], expected[i]) << "offset " << i;
  EXPECT_EQ(NativeDataChecksum(record), 0xB9);
}

TEST(NativeDataRecord, ChecksumOfABlackXOfOne) {
  NativeDataRecord record = ZeroNativeDataRecord();
  record.black.x = 1.0f;
  const NativeRecordBytes bytes = EncodeNativeDataRecord(record);
  EXPECT_EQ(bytes[720], 0x00);
  EXPECT_EQ(bytes[722], 0x80);
  EXPECT_EQ(bytes[723], 0x3F);
  // Only the float 1.0 is non-zero, in bytes 720 to 723 as 00 00 80 3F. Its bytes sum to 0x80 +
  // 0x3F = 0xBF, and 0x100 - 0xBF = 0x41.
  EXPECT_EQ(NativeDataChecksum(record), 0x41);
}

TEST(NativeDataRecord, ChecksumIgnoresIdentityCountAndReservedBytes) {
  NativeDataRecord record = ZeroNativeDataRecord();
  record.grey[14] = {0.3127f, 0.329f, 250.0f};
  const uint8_t before = NativeDataChecksum(record);
  // The texts, the count and the reserved byte all lie outside the checksummed range, so the
  // checksum must not change.
  CopyNativeRecordText(record.serialNumber, kNativeSerialBytes, "SERIAL", 100);
  CopyNativeRecordText(record.pnpId, kNativePnpIdBytes, "ABC1234", 100);
  record.entriesPerSeries = 15;
  record.reserved[3] = 9;
  EXPECT_EQ(NativeDataChecksum(record), before);
}

TEST(NativeDataRecord, ReadingsAndChecksumAddUpToZero) {
  NativeDataRecord record = ZeroNativeDataRecord();
  for (int i = 0; i < kNativeSeriesEntries; ++i) {
    record.red[i] = {0.64f, 0.33f, 1.5f * i};
    record.green[i] = {0.3f, 0.6f, 3.25f * i};
    record.blue[i] = {0.15f, 0.06f, 0.7f * i};
    record.grey[i] = {0.3127f, 0.329f, 5.1f * i};
  }
  record.black = {0.31f, 0.32f, 0.2f};
  record.checksum = NativeDataChecksum(record);
  EXPECT_EQ(SumOfCheckedBytesAndChecksum(EncodeNativeDataRecord(record)), 0u);
}

TEST(NativeDataRecord, PlacesEachSeriesAtItsOffset) {
  struct SeriesCase {
    NativeXyY* entry;
    size_t offset;
  };
  NativeDataRecord record = ZeroNativeDataRecord();
  // Each entry is three floats, 12 bytes. So red[1] starts at 12, green[0] after fifteen red
  // entries at 180, blue at 360, grey at 540, and grey[14] at 540 + 14 * 12 = 708.
  const SeriesCase cases[] = {
      {&record.red[1], 12},   {&record.green[0], 180}, {&record.blue[0], 360},
      {&record.grey[0], 540}, {&record.grey[14], 708}, {&record.black, 720},
  };
  for (const SeriesCase& c : cases) {
    *c.entry = {0, 0, 1.0f};  // 00 00 80 3F as the third float
    const NativeRecordBytes bytes = EncodeNativeDataRecord(record);
    // Bytes 10 and 11 of an entry are the top bytes of its Y float. Each entry is reset after its
    // case so the next case starts from zeros.
    EXPECT_EQ(bytes[c.offset + 11], 0x3F) << "offset " << c.offset;
    EXPECT_EQ(bytes[c.offset + 10], 0x80) << "offset " << c.offset;
    *c.entry = {};
  }
}

TEST(NativeDataRecord, CopiesIdentityTextsIntoTheirFields) {
  struct TextCase {
    std::string text;
    size_t fieldSize;
    std::string expected;  // the field's bytes
  };
  // A text that fills its field exactly gets no terminator, and a longer one is cut to the field
  // size. A shorter one is padded with zeros to the end of the field.
  const TextCase cases[] = {
      {"ABCDEFGHIJKLMNOPQRST", 20, "ABCDEFGHIJKLMNOPQRST"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXY", 20, "ABCDEFGHIJKLMNOPQRST"},
      {"", 20, std::string(20, '\0')},
      {"SER1", 20, std::string("SER1") + std::string(16, '\0')},
      {"ABC1234", 8, std::string("ABC1234") + '\0'},
      {"ABCD12345", 8, "ABCD1234"},
  };
  for (const TextCase& c : cases) {
    char field[20];
    // The 0x55 fill shows that every byte of the field, the padding included, is written.
    std::memset(field, 0x55, sizeof field);
    CopyNativeRecordText(field, c.fieldSize, c.text.c_str(), 100);
    EXPECT_EQ(std::string(field, c.fieldSize), c.expected) << c.text;
  }
}

TEST(NativeDataRecord, ReadsNoFurtherThanTheSourceBuffer) {
  const char unterminated[4] = {'A', 'B', 'C', 'D'};
  char field[8];
  // The last argument limits how far the source is read, so an unterminated four-byte buffer
  // copies only ABCD. A null source leaves the field all zeros.
  CopyNativeRecordText(field, sizeof field, unterminated, sizeof unterminated);
  EXPECT_EQ(std::string(field, 8), std::string("ABCD") + std::string(4, '\0'));
  CopyNativeRecordText(field, sizeof field, nullptr, 100);
  EXPECT_EQ(std::string(field, 8), std::string(8, '\0'));
}

TEST(NativeDataRecord, EncodesCountAndKeepsReservedZero) {
  NativeDataRecord record = ZeroNativeDataRecord();
  record.entriesPerSeries = 15;
  CopyNativeRecordText(record.pnpId, kNativePnpIdBytes, "ABC1234", 100);
  const NativeRecordBytes bytes = EncodeNativeDataRecord(record);
  EXPECT_EQ(bytes[752], 'A');
  EXPECT_EQ(bytes[758], '4');
  EXPECT_EQ(bytes[759], 0);
  // The count sits at 760, with zeros in 761 to 763. Everything from 765 to the end of the record
  // must stay zero.
  EXPECT_EQ(bytes[760], 15);
  EXPECT_EQ(bytes[761] | bytes[762] | bytes[763], 0);
  for (size_t i = 765; i < kNativeRecordBytes; ++i) EXPECT_EQ(bytes[i], 0) << i;
}

}  // namespace
