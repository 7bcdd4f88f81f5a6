// NVIDIA's colour-space-conversion record as its 32-bit wire image: 140 bytes, little-endian.
// The colour engine and the NVIDIA display build and keep this image in every build; the
// table pointers of the image are 0, since the two 1024-point tables travel beside it. The
// back-end turns it into the build's own NVAPI record at the call (platform/nvapi).
#pragma once

#include <cstddef>
#include <cstdint>

#include "colorengine/vendor/records/vendor_gamut_record.h"
#include "colormath/color_types.h"

struct NvColorRecordImage {
  uint32_t version;
  uint32_t vendorWord1;
  uint32_t vendorWord2;
  uint32_t reserved1[2];
  uint32_t block1Flags;  // bit 0: matrix 1 is in use
  float matrix1[3][4];
  uint32_t block2Flags;  // bit 0: matrix 2 is in use
  float matrix2[3][4];
  uint32_t decodeTable;  // 0 in the image
  uint32_t rampTable;    // 0 in the image
  uint32_t reserved2[2];
};
static_assert(sizeof(NvColorRecordImage) == 140, "the NVIDIA record image is 140 bytes");
static_assert(offsetof(NvColorRecordImage, block1Flags) == 20 &&
                  offsetof(NvColorRecordImage, matrix1) == 24 &&
                  offsetof(NvColorRecordImage, block2Flags) == 72 &&
                  offsetof(NvColorRecordImage, matrix2) == 76 &&
                  offsetof(NvColorRecordImage, decodeTable) == 124 &&
                  offsetof(NvColorRecordImage, rampTable) == 128,
              "NVIDIA record image field offsets");

// Version 2 in the high 16 bits, the image's size in the low 16 bits.
constexpr uint32_t kNvColorRecordImageVersion = 0x0002008C;
static_assert((kNvColorRecordImageVersion & 0xFFFF) == sizeof(NvColorRecordImage),
              "the image's version word carries its size");
constexpr size_t kNvImageOffset = 12;  // where the image lies in a VendorGamutRecord
constexpr uint32_t kNvBlockInUse = 1;

// The image from bytes 12..151 of a record, and back.
NvColorRecordImage NvImageOf(const VendorGamutRecord& record);
void PutNvImage(const NvColorRecordImage& image, VendorGamutRecord* record);
// The image from at least 140 bytes; false (image untouched) for fewer.
bool NvImageFromBytes(const uint8_t* bytes, size_t size, NvColorRecordImage* image);

// The engine's record: version, the vendor words, block 1 in use with the identity, block 2 in
// use with row r = (rows[r][0], rows[r][1], rows[r][2], 0), the identity in place of rows that do
// not fit the record (FitsVendorRecord).
VendorGamutRecord PackNvidiaGamut(const ColorMatrix& rows, uint32_t vendorWord1,
                                  uint32_t vendorWord2);

// Matrix helpers of the image.
bool IsAllZero(const float (&matrix)[3][4]);
void SetDiagonal(float (&matrix)[3][4], float value);
