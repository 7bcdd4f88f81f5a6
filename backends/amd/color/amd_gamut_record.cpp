/*
 * Moves the gamut reference and ADL's gamut data between a vendor record and an AMDGamutRecord,
 * and builds a vendor record from a colour space's chromaticities.
 */
#include "backends/amd/color/amd_gamut_record.h"

#include <cstring>

AMDGamutRecord AmdGamutOf(const VendorGamutRecord& vendor) {
  AMDGamutRecord record{};
  record.gamutReference = static_cast<int32_t>(RecordWord(vendor, 0));
  std::memcpy(&record.data, vendor.bytes + kVendorGamutDataOffset, sizeof(record.data));
  return record;
}

void PutAmdGamut(const AMDGamutRecord& record, VendorGamutRecord* vendor) {
  const auto reference = static_cast<uint32_t>(record.gamutReference);
  // The reference is written least significant byte first: reference 1 gives bytes 01 00 00 00.
  for (size_t i = 0; i < 4; ++i) vendor->bytes[i] = static_cast<uint8_t>(reference >> (8 * i));
  std::memcpy(vendor->bytes + kVendorGamutDataOffset, &record.data, sizeof(record.data));
}

VendorGamutRecord ColorSpaceGamut(const float (&xy)[8]) {
  AmdGamutWords words{};
  // xy is read in pairs: xy[0] and xy[1] are red's x and y, and xy[6] and xy[7] are white's.
  int32_t* pairs[4] = {words.red, words.green, words.blue, words.white};
  for (int p = 0; p < 4; ++p) {
    pairs[p][0] = AmdChromaticityWord(xy[2 * p]);
    pairs[p][1] = AmdChromaticityWord(xy[2 * p + 1]);
  }
  return PackAmdGamut(words, 0, 0);
}
