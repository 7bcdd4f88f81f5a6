// Which display calibrator a back-end's API name asks for.
#pragma once

#include <string>

enum class CalibratorVendor { kNone, kNVidia, kIntel, kATI };

// "NV3" anywhere in the name: NVIDIA; else "INTEL": Intel; else "ATI3": ATI; else none. The
// search is case-sensitive, so "nv3" asks for no calibrator.
CalibratorVendor CalibratorVendorForApiName(const std::string& apiName);
