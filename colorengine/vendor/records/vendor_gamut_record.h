// VendorGamutRecord: the 152 bytes a vendor colour engine's FillVendorGamut builds and the GPU
// back-ends send, little-endian, every unlisted byte 0. Each vendor lays it out its own way:
//
//   AMD (32-bit signed integers): 0: 1, 12: 3, 16: vendor word 1, 20: vendor word 2, 24/28 white
//     x/y, 32/36 red, 40/44 green, 48/52 blue, each chromaticity times 10000.
//   NVIDIA: bytes 12..151 are the 140-byte colour-space-conversion image (nv_color_record_image.h).
//   Intel: 12: 1, 56..91: nine floats, 100: 1.
#pragma once

#include <cstddef>
#include <cstdint>

#include "colormath/color_types.h"

struct VendorGamutRecord {
  uint8_t bytes[152];
};
static_assert(sizeof(VendorGamutRecord) == 152, "VendorGamutRecord is 152 bytes");

constexpr size_t kVendorGamutRecordSize = sizeof(VendorGamutRecord);

// The chromaticities of the AMD record, already as integers.
struct AmdGamutWords {
  int32_t white[2];
  int32_t red[2];
  int32_t green[2];
  int32_t blue[2];
};

VendorGamutRecord PackAmdGamut(const AmdGamutWords& words, int32_t vendorWord1,
                               int32_t vendorWord2);
AmdGamutWords UnpackAmdGamut(const VendorGamutRecord& record);

// 10000 * value truncated toward zero; 0 for a value that is not finite or whose product lies
// outside the int32 range (the conversion has no result there).
int32_t AmdChromaticityWord(double value);

// x = X / (X + Y + Z), y = Y / (X + Y + Z); both 0 when the sum is 0 or not finite.
void ChromaticityOf(const double xyz[3], double* x, double* y);

// Whether each of `count` values is a finite number that a float holds. Only such values enter a
// vendor record: a NaN passes every clamp, and a double beyond the float range becomes an
// infinity in the driver's floats.
bool FitsVendorRecord(const double* values, size_t count);
bool FitsVendorRecord(const float* values, size_t count);
inline bool FitsVendorRecord(const ColorMatrix& m) { return FitsVendorRecord(m.data(), m.size()); }

// The Intel record: `rows` (a matrix already clamped and transposed as the engine wants it)
// row-major at byte 56; the identity in its place when it does not fit the record.
VendorGamutRecord PackIntelGamut(const ColorMatrix& rows);

// Little-endian words at a byte offset of the record.
uint32_t RecordWord(const VendorGamutRecord& record, size_t offset);
float RecordFloat(const VendorGamutRecord& record, size_t offset);
