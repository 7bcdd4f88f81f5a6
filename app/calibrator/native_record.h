// NativeDataRecord: the 772-byte "native.bin" record of one measurement, and its encoding.
// The file is little-endian with no header; EncodeNativeDataRecord is the one place that
// lays the record out, so the file reads the same whichever machine wrote it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

constexpr int kNativeSeriesEntries = 15;  // levels 17 to 255 of one series
constexpr size_t kNativeRecordBytes = 772;
constexpr size_t kNativeSerialBytes = 20;
constexpr size_t kNativePnpIdBytes = 8;
// The checksum covers the readings (offsets 0 to 731) only.
constexpr size_t kNativeChecksummedBytes = 732;
constexpr size_t kNativeChecksumOffset = 764;

// x, y and Y of one reading, in single precision as the file keeps them.
struct NativeXyY {
  float x = 0;
  float y = 0;
  float Y = 0;
};

struct NativeDataRecord {
  NativeXyY red[kNativeSeriesEntries];    // entry i: patch (17 (i + 1), 0, 0)
  NativeXyY green[kNativeSeriesEntries];  // entry i: patch (0, 17 (i + 1), 0)
  NativeXyY blue[kNativeSeriesEntries];   // entry i: patch (0, 0, 17 (i + 1))
  NativeXyY grey[kNativeSeriesEntries];   // entry i: grey level 17 (i + 1); black is apart
  NativeXyY black;
  char serialNumber[kNativeSerialBytes];  // zero-padded, unterminated when full
  char pnpId[kNativePnpIdBytes];          // zero-padded, unterminated when full
  int32_t entriesPerSeries;
  uint8_t checksum;
  uint8_t reserved[7];
};
static_assert(sizeof(NativeDataRecord) == kNativeRecordBytes, "native.bin is 772 bytes");
static_assert(offsetof(NativeDataRecord, black) == 720, "black at 720");
static_assert(offsetof(NativeDataRecord, serialNumber) == 732, "serial number at 732");
static_assert(offsetof(NativeDataRecord, pnpId) == 752, "PnP id at 752");
static_assert(offsetof(NativeDataRecord, entriesPerSeries) == 760, "count at 760");
static_assert(offsetof(NativeDataRecord, checksum) == kNativeChecksumOffset, "checksum at 764");

using NativeRecordBytes = std::array<uint8_t, kNativeRecordBytes>;

// A record of zeros.
NativeDataRecord ZeroNativeDataRecord();

// Copies `text` into a record field of `fieldSize` bytes: up to the text's terminator, at
// most `textCapacity` bytes of it are read (the text comes from a fixed buffer that a display
// filled, so it need not be terminated) and at most `fieldSize` are kept; the rest of the
// field is zero. A null text leaves the field zero.
void CopyNativeRecordText(char* field, size_t fieldSize, const char* text, size_t textCapacity);

// The file's bytes, with the checksum field as the record holds it.
NativeRecordBytes EncodeNativeDataRecord(const NativeDataRecord& record);

// The byte for offset 764: offsets 0 to 731 and this byte add up to 0 modulo 256.
uint8_t NativeDataChecksum(const NativeDataRecord& record);
