/*
 * Picks a display wrapper vendor by searching a lower-cased driver name for fixed vendor words.
 */
#include "app/displays/wrapper_vendor.h"

#include <utility>

namespace {

struct VendorWord {
  const char* word;
  WrapperVendor vendor;
};

constexpr VendorWord kVendorWords[] = {
    {"nvidia", WrapperVendor::kNVidia},
    {"amd", WrapperVendor::kAMD},
    {"intel", WrapperVendor::kIntel},
};

}  // namespace

void ToLowerCase(std::string& text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
}

WrapperVendor WrapperVendorForDriverName(std::string driverName) {
  ToLowerCase(driverName);
  WrapperVendor chosen = WrapperVendor::kNone;
  for (const VendorWord& entry : kVendorWords) {
    // The loop does not stop at a match, so a later word in the table overrides an earlier one:
    // "amd-intel" gives kIntel.
    if (driverName.find(entry.word) != std::string::npos) chosen = entry.vendor;
  }
  return chosen;
}
