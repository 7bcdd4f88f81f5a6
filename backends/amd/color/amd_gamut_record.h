// The gamut and white point as they cross between the AMD display and its back-end: the gamut
// reference ADL takes, then ADL's 44 bytes of gamut data (coordinates are chromaticity x 10000).
// The display keeps them in the vendor record's word 0 and bytes 12 to 55.
#pragma once

#include <cstddef>
#include <cstdint>

#include "colorengine/vendor/records/vendor_gamut_record.h"
#include "platform/adl/adl_records.h"

struct AMDGamutRecord {
  int32_t gamutReference;
  adl::GamutData data;
};
static_assert(sizeof(AMDGamutRecord) == 48, "AMDGamutRecord is 48 bytes");
static_assert(offsetof(AMDGamutRecord, data) == 4, "the gamut data follows the reference");

// The capability record the back-end answers: reference 0, then ADL's two capability words.
struct AMDGamutCapsRecord {
  int32_t gamutReference;
  int32_t supportedGamutSpaces;
  int32_t supportedWhitePoints;
};
static_assert(sizeof(AMDGamutCapsRecord) == 12, "the gamut-capability record is 12 bytes");

// The reference a gamut read asks with and reports, and the feature bits it sets.
constexpr int32_t kAmdGamutReadReference = 1;
constexpr int32_t kAmdGamutReadFeatures = adl::kGamutCustomWhitePoint | adl::kGamutCustomGamut;
// Where the gamut data lies in the vendor record.
constexpr size_t kVendorGamutDataOffset = 12;

// The vendor record's word 0 as the reference and its bytes 12 to 55 as the data.
AMDGamutRecord AmdGamutOf(const VendorGamutRecord& vendor);
// The reverse: word 0 and bytes 12 to 55 of `vendor` from `record`; its other bytes are kept.
void PutAmdGamut(const AMDGamutRecord& record, VendorGamutRecord* vendor);

// The vendor record of a colour space: reference 1, features 3, the white point and the
// primaries of `xy` (red, green, blue and white x, y) times 10000, predefined codes 0.
VendorGamutRecord ColorSpaceGamut(const float (&xy)[8]);
