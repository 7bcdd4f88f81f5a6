/*
 * Reads and writes little-endian 32-bit words and floats at fixed offsets of a VendorGamutRecord
 * and packs the AMD and Intel records. AMD holds a kind word, a format word, two vendor words and
 * four x, y pairs of chromaticity words. Intel holds a kind word, nine floats and a flag. Helpers
 * also turn XYZ into chromaticity and check that values fit a record's 32-bit floats.
 */
#include "colorengine/vendor/records/vendor_gamut_record.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr size_t kAmdKind = 0;
constexpr size_t kAmdFormat = 12;
constexpr size_t kAmdVendorWord1 = 16;
constexpr size_t kAmdVendorWord2 = 20;
constexpr size_t kAmdWhite = 24;
constexpr size_t kAmdRed = 32;
constexpr size_t kAmdGreen = 40;
constexpr size_t kAmdBlue = 48;
constexpr uint32_t kAmdFormatValue = 3;

constexpr size_t kIntelKind = 12;
constexpr size_t kIntelMatrix = 56;
constexpr size_t kIntelMatrixFlag = 100;

void PutWord(VendorGamutRecord* record, size_t offset, uint32_t value) {
  // Written byte by byte, low byte first, so the layout does not depend on the host's byte order;
  // e.g. 0x0002008C is stored as 8C 00 02 00.
  for (size_t i = 0; i < 4; ++i) record->bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

void PutFloat(VendorGamutRecord* record, size_t offset, float value) {
  uint32_t word;
  // memcpy copies the float's bits into the word without numeric conversion.
  std::memcpy(&word, &value, sizeof(word));
  PutWord(record, offset, word);
}

void PutPair(VendorGamutRecord* record, size_t offset, const int32_t (&pair)[2]) {
  PutWord(record, offset, static_cast<uint32_t>(pair[0]));
  PutWord(record, offset + 4, static_cast<uint32_t>(pair[1]));
}

void GetPair(const VendorGamutRecord& record, size_t offset, int32_t (&pair)[2]) {
  pair[0] = static_cast<int32_t>(RecordWord(record, offset));
  pair[1] = static_cast<int32_t>(RecordWord(record, offset + 4));
}

}  // namespace

uint32_t RecordWord(const VendorGamutRecord& record, size_t offset) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i)
    value |= static_cast<uint32_t>(record.bytes[offset + i]) << (8 * i);
  return value;
}

float RecordFloat(const VendorGamutRecord& record, size_t offset) {
  const uint32_t word = RecordWord(record, offset);
  float value;
  std::memcpy(&value, &word, sizeof(value));
  return value;
}

VendorGamutRecord PackAmdGamut(const AmdGamutWords& words, int32_t vendorWord1,
                               int32_t vendorWord2) {
  VendorGamutRecord record{};
  // Bytes 4 to 11 stay 0 from the value-initialised record.
  PutWord(&record, kAmdKind, 1);
  PutWord(&record, kAmdFormat, kAmdFormatValue);
  PutWord(&record, kAmdVendorWord1, static_cast<uint32_t>(vendorWord1));
  PutWord(&record, kAmdVendorWord2, static_cast<uint32_t>(vendorWord2));
  // White comes first at 24, before red, green and blue at 32, 40 and 48, each an x word followed
  // by a y word.
  PutPair(&record, kAmdWhite, words.white);
  PutPair(&record, kAmdRed, words.red);
  PutPair(&record, kAmdGreen, words.green);
  PutPair(&record, kAmdBlue, words.blue);
  return record;
}

AmdGamutWords UnpackAmdGamut(const VendorGamutRecord& record) {
  AmdGamutWords words{};
  GetPair(record, kAmdWhite, words.white);
  GetPair(record, kAmdRed, words.red);
  GetPair(record, kAmdGreen, words.green);
  GetPair(record, kAmdBlue, words.blue);
  return words;
}

int32_t AmdChromaticityWord(double value) {
  const double scaled = value * 10000.0;
  // A non-finite product becomes 0.
  if (!std::isfinite(scaled)) return 0;
  // trunc rounds toward zero, so 0.31279 gives 3127 and -0.00005 gives 0.
  const double truncated = std::trunc(scaled);
  // Values outside the int32 range become 0 rather than going through an out-of-range cast.
  if (truncated < static_cast<double>(std::numeric_limits<int32_t>::min()) ||
      truncated > static_cast<double>(std::numeric_limits<int32_t>::max())) {
    return 0;
  }
  return static_cast<int32_t>(truncated);
}

void ChromaticityOf(const double xyz[3], double* x, double* y) {
  const double sum = xyz[0] + xyz[1] + xyz[2];
  // A zero or non-finite sum gives 0, 0 instead of a division by it; e.g. XYZ 1, 1, 2 gives x =
  // 0.25, y = 0.25.
  if (sum == 0 || !std::isfinite(sum)) {
    *x = 0;
    *y = 0;
    return;
  }
  *x = xyz[0] / sum;
  *y = xyz[1] / sum;
}

bool FitsVendorRecord(const double* values, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    // FitsFloat judges each double, and one failing value rejects the whole array.
    if (!FitsFloat(values[i])) return false;
  }
  return true;
}

bool FitsVendorRecord(const float* values, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    // Float input only has to be finite.
    if (!std::isfinite(values[i])) return false;
  }
  return true;
}

VendorGamutRecord PackIntelGamut(const ColorMatrix& rows) {
  // When the rows do not fit, the identity is written in their place.
  const ColorMatrix& used = FitsVendorRecord(rows) ? rows : IdentityColorMatrix();
  VendorGamutRecord record{};
  PutWord(&record, kIntelKind, 1);
  for (size_t i = 0; i < used.size(); ++i)
    PutFloat(&record, kIntelMatrix + 4 * i, static_cast<float>(used[i]));
  // The flag at 100 follows the nine floats, which fill bytes 56 to 91.
  PutWord(&record, kIntelMatrixFlag, 1);
  return record;
}
