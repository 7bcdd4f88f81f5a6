// The Intel display's colour-space conversion: the 92-byte block it hands its back-end (bytes
// 12 to 103 of a VendorGamutRecord, laid out as the driver's conversion record), and the record
// the back-end sends for it. Both matrices are nine floats, row-major.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/igfx/igfx_records.h"

struct VendorGamutRecord;

namespace intel_color {

constexpr size_t kBlockOffset = 12;  // where the block lies in a VendorGamutRecord
constexpr size_t kBlockSize = sizeof(igfx::CscRecord);
constexpr size_t kMatrixBytes = sizeof(float) * igfx::CscRecord::kMatrixValues;

// The record a set sends: bEnable 1, the monitor id, the block's two matrices (its bytes 8 to
// 43 and 44 to 79), both flags 1, everything else zero.
igfx::CscRecord SetRecordOf(const uint8_t (&block)[kBlockSize], uint32_t monitorId);

// The record a reset sends: bEnable `enable`, the monitor id, the identity in both matrices,
// both flags 1.
igfx::CscRecord ResetRecordOf(uint32_t enable, uint32_t monitorId);

// The vendor record of a 3 x 3 correction (row-major): word 12 := 1, the nine values as floats
// in both matrices (bytes 20 to 55 and 56 to 91), word 100 := 1.
VendorGamutRecord GamutRecordOf(const double (&matrix)[igfx::CscRecord::kMatrixValues]);

}  // namespace intel_color
