// Which display wrapper class a back-end name asks for.
#pragma once

#include <string>

enum class WrapperVendor { kNone, kNVidia, kAMD, kIntel };

// Lower-cases `text` in place, character by character (ASCII letters only).
void ToLowerCase(std::string& text);

// The vendor words "nvidia", "amd" and "intel" are looked for in the lower-cased name; of
// those found, the last in this order decides ("intel" over "amd" over "nvidia").
WrapperVendor WrapperVendorForDriverName(std::string driverName);
