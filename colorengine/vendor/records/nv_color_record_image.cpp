/*
 * Moves the 140-byte NVIDIA image in and out of a VendorGamutRecord at byte 12 with memcpy. It
 * also packs the engine's record, with the identity in matrix 1 and the given rows in matrix 2,
 * both blocks marked in use.
 */
#include "colorengine/vendor/records/nv_color_record_image.h"

#include <cstring>

NvColorRecordImage NvImageOf(const VendorGamutRecord& record) {
  NvColorRecordImage image;
  std::memcpy(&image, record.bytes + kNvImageOffset, sizeof(image));
  return image;
}

void PutNvImage(const NvColorRecordImage& image, VendorGamutRecord* record) {
  std::memcpy(record->bytes + kNvImageOffset, &image, sizeof(image));
}

bool NvImageFromBytes(const uint8_t* bytes, size_t size, NvColorRecordImage* image) {
  // A null pointer or fewer than 140 bytes leaves the image untouched.
  if (bytes == nullptr || size < sizeof(NvColorRecordImage)) return false;
  std::memcpy(image, bytes, sizeof(*image));
  return true;
}

bool IsAllZero(const float (&matrix)[3][4]) {
  for (const auto& row : matrix) {
    for (float v : row) {
      if (v != 0) return false;
    }
  }
  return true;
}

void SetDiagonal(float (&matrix)[3][4], float value) {
  for (int i = 0; i < 3; ++i) matrix[i][i] = value;
}

VendorGamutRecord PackNvidiaGamut(const ColorMatrix& rows, uint32_t vendorWord1,
                                  uint32_t vendorWord2) {
  // When FitsVendorRecord rejects the rows, the identity goes into matrix 2 instead.
  const ColorMatrix& used = FitsVendorRecord(rows) ? rows : IdentityColorMatrix();
  // Value-initialisation leaves the fourth entry of each matrix row, the reserved words and both
  // table pointers 0.
  NvColorRecordImage image{};
  image.version = kNvColorRecordImageVersion;
  image.vendorWord1 = vendorWord1;
  image.vendorWord2 = vendorWord2;
  image.block1Flags = kNvBlockInUse;
  SetDiagonal(image.matrix1, 1.0f);
  image.block2Flags = kNvBlockInUse;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) image.matrix2[r][c] = static_cast<float>(used[3 * r + c]);
  }
  VendorGamutRecord record{};
  PutNvImage(image, &record);
  return record;
}
