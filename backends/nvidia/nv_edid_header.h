// The EDID header test of the NVIDIA back-end: some NVIDIA drivers hand out EDIDs whose
// second header byte reads 0x00; those are accepted and mended.
#pragma once

#include <cstdint>

enum class NvEdidHeader { kStandard, kDamaged, kInvalid };

// Classifies the first eight bytes.
NvEdidHeader ClassifyNvEdidHeader(const uint8_t* edid);
// Mends a damaged header in place (the checksum byte is left as it was). True when it did.
bool RepairNvEdidHeader(uint8_t* edid);
