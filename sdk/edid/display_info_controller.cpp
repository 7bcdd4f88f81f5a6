/*
 * Maps a controller maker number to a name through a fixed table of sixteen makers, falling back
 * to "Unknown".
 */
#include "sdk/edid/display_info_controller.h"

namespace {
constexpr const char* kMakers[] = {
    "Conexant", "Genesis",    "Macronix", "MRT",       "Mstar",         "Myson",
    "Philips",  "PixelWorks", "RealTek",  "Sage",      "Silicon Image", "SmartASIC",
    "STMicro",  "Topro",      "Trumpion", "Welltrend",
};
constexpr uint32_t kMakerCount = sizeof(kMakers) / sizeof(kMakers[0]);
static_assert(kMakerCount == 16, "sixteen known makers");
}  // namespace

const char* DisplayControllerMaker(uint32_t number) {
  // Numbers are 1-based: 1 gives Conexant, 16 Welltrend, and 0 or 17 give Unknown.
  if (number >= 1 && number <= kMakerCount) return kMakers[number - 1];
  return "Unknown";
}
