/*
 * Picks a calibrator vendor by looking for a marker word inside a back-end API name.
 */
#include "app/calibrator/calibrator_vendor.h"

namespace {

struct VendorWord {
  const char* word;
  CalibratorVendor vendor;
};

// The first match wins, so a name holding both "NV3" and "INTEL" gives NVIDIA.
constexpr VendorWord kVendorWords[] = {
    {"NV3", CalibratorVendor::kNVidia},
    {"INTEL", CalibratorVendor::kIntel},
    {"ATI3", CalibratorVendor::kATI},
};

}  // namespace

CalibratorVendor CalibratorVendorForApiName(const std::string& apiName) {
  for (const VendorWord& entry : kVendorWords) {
    if (apiName.find(entry.word) != std::string::npos) return entry.vendor;
  }
  return CalibratorVendor::kNone;
}
