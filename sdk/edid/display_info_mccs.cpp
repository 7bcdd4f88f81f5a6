/*
 * Formats packed Get VCP values as the MCCS version, controller and firmware texts, each picking
 * its bytes with Bits.
 */
#include "sdk/edid/display_info_mccs.h"

#include <cstdio>

#include "sdk/edid/display_info_controller.h"

namespace {
constexpr const char* kNotAvailable = "(n/a)";

uint32_t Bits(uint32_t value, int shift, uint32_t mask) { return (value >> shift) & mask; }
}  // namespace

std::string MccsVersionText(uint32_t packed) {
  char text[32];
  // Example: packed 0x00010200 has 2 in bits 8-15 and 1 in bits 16-23, so the text is 2.1.
  std::snprintf(text, sizeof text, "%d.%d", static_cast<int>(Bits(packed, 8, 0xFF)),
                static_cast<int>(Bits(packed, 16, 0xFF)));
  return text;
}

std::string DisplayControllerText(uint32_t packed) {
  // Zero in the low three bytes means no controller was reported.
  if (Bits(packed, 0, 0xFFFFFF) == 0) return kNotAvailable;
  char text[64];
  std::snprintf(text, sizeof text, "%s %X", DisplayControllerMaker(Bits(packed, 0, 0xFF)),
                static_cast<unsigned>(Bits(packed, 8, 0xFFFF)));
  return text;
}

std::string FirmwareVersionText(uint32_t packed) {
  if (Bits(packed, 0, 0xFFFF) == 0) return kNotAvailable;
  char text[32];
  // %2d pads the minor number with a blank, so 0x0103 gives "1. 3".
  std::snprintf(text, sizeof text, "%d.%2d", static_cast<int>(Bits(packed, 8, 0xFF)),
                static_cast<int>(Bits(packed, 0, 0xFF)));
  return text;
}
