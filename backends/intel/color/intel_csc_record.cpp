/*
 * Builds the Intel driver's colour-space conversion records for a set and for a reset. It also
 * builds the vendor record that carries a 3 x 3 correction, writing each matrix into both matrix
 * slots.
 */
#include "backends/intel/color/intel_csc_record.h"

#include <cstring>

#include "colorengine/vendor/records/vendor_gamut_record.h"

namespace intel_color {

namespace {

// These are byte offsets inside the 92-byte block. In a vendor record each lies kBlockOffset
// further on, so the flag word sits at 12 + 88 = 100.
constexpr size_t kFirstMatrix = 8;
constexpr size_t kSecondMatrix = 44;
constexpr size_t kEnable = 0;
constexpr size_t kFlag = 88;

void PutWord(VendorGamutRecord* record, size_t offset, uint32_t value) {
  std::memcpy(record->bytes + offset, &value, sizeof(value));
}

}  // namespace

igfx::CscRecord SetRecordOf(const uint8_t (&block)[kBlockSize], uint32_t monitorId) {
  igfx::CscRecord record{};
  record.bEnable = 1;
  record.ulReserved = monitorId;
  std::memcpy(record.firstMatrix, block + kFirstMatrix, kMatrixBytes);
  std::memcpy(record.secondMatrix, block + kSecondMatrix, kMatrixBytes);
  record.matrixFlag = 1;
  record.dwFlag = 1;
  return record;
}

igfx::CscRecord ResetRecordOf(uint32_t enable, uint32_t monitorId) {
  igfx::CscRecord record{};
  record.bEnable = enable;
  record.ulReserved = monitorId;
  // Steps 0, 4 and 8 are the diagonal of a row-major 3 x 3 matrix, and the other values stay zero,
  // so each matrix is the identity.
  for (size_t i = 0; i < igfx::CscRecord::kMatrixValues; i += 4) {
    record.firstMatrix[i] = 1.0f;
    record.secondMatrix[i] = 1.0f;
  }
  record.matrixFlag = 1;
  record.dwFlag = 1;
  return record;
}

VendorGamutRecord GamutRecordOf(const double (&matrix)[igfx::CscRecord::kMatrixValues]) {
  VendorGamutRecord record{};
  float values[igfx::CscRecord::kMatrixValues];
  // Each value is narrowed to float, the element size kMatrixBytes counts.
  for (size_t i = 0; i < igfx::CscRecord::kMatrixValues; ++i)
    values[i] = static_cast<float>(matrix[i]);
  PutWord(&record, kBlockOffset + kEnable, 1);
  std::memcpy(record.bytes + kBlockOffset + kFirstMatrix, values, kMatrixBytes);
  std::memcpy(record.bytes + kBlockOffset + kSecondMatrix, values, kMatrixBytes);
  PutWord(&record, kBlockOffset + kFlag, 1);
  return record;
}

}  // namespace intel_color
