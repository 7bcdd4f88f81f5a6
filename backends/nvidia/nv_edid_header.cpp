/*
 * Compares the first eight bytes with two accepted patterns that differ only at index 1. The
 * repair rewrites that byte and so turns a damaged header into the standard one; any other header
 * stays invalid.
 */
#include "backends/nvidia/nv_edid_header.h"

#include <cstring>

namespace {

constexpr uint8_t kStandard[8] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
constexpr uint8_t kDamaged[8] = {0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};

}  // namespace

NvEdidHeader ClassifyNvEdidHeader(const uint8_t* edid) {
  if (std::memcmp(edid, kStandard, sizeof(kStandard)) == 0) return NvEdidHeader::kStandard;
  if (std::memcmp(edid, kDamaged, sizeof(kDamaged)) == 0) return NvEdidHeader::kDamaged;
  return NvEdidHeader::kInvalid;
}

bool RepairNvEdidHeader(uint8_t* edid) {
  if (ClassifyNvEdidHeader(edid) != NvEdidHeader::kDamaged) return false;
  edid[1] = 0xFF;
  return true;
}
