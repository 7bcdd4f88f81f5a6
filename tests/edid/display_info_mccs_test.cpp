/*
 * Checks the text forms of packed MCCS Get VCP replies: the version, the display controller with
 * its maker, and the firmware version. It also checks the table lookup of controller maker
 * numbers. Packed puts the maximum in the high 16 bits and the current value in the low 16.
 */
#include "sdk/edid/display_info_mccs.h"

#include <gtest/gtest.h>

#include "sdk/edid/display_info_controller.h"

namespace {

// Packed Get VCP values: maximum high, maximum low, current high, current low.
constexpr uint32_t Packed(uint32_t maximum, uint32_t current) { return (maximum << 16) | current; }

TEST(MccsText, Texts) {
  struct Case {
    const char* what;
    std::string (*format)(uint32_t);
    uint32_t packed;
    const char* text;
  };
  // For example, 0x00030201 pairs current high byte 2 with maximum low byte 3 as "2.3". The value
  // 0x123405 takes maker 5 from its low byte and prints bits 8-23 as hex 1234. Firmware 0x0230
  // prints the high byte, then 0x30 as decimal 48, and ignores the maximum.
  const Case cases[] = {
      {"version: current high, then maximum low", &MccsVersionText, Packed(0x0003, 0x0201), "2.3"},
      {"version of a silent monitor", &MccsVersionText, 0, "0.0"},
      {"controller: maker and bits 8-23", &DisplayControllerText, 0x123405, "Mstar 1234"},
      {"controller of a silent monitor", &DisplayControllerText, 0, "(n/a)"},
      {"controller: the top byte alone is nothing", &DisplayControllerText, 0xFF000000, "(n/a)"},
      {"controller: maker number out of the table", &DisplayControllerText, 0x000111, "Unknown 1"},
      {"controller: maker 0 with a version", &DisplayControllerText, 0x00AB00, "Unknown AB"},
      {"firmware: two-column minor", &FirmwareVersionText, 0x0105, "1. 5"},
      {"firmware: wide minor", &FirmwareVersionText, Packed(0xFFFF, 0x0230), "2.48"},
      {"firmware of a silent monitor", &FirmwareVersionText, Packed(0x1234, 0), "(n/a)"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.format(c.packed), c.text) << c.what;
}

TEST(MccsText, ControllerMakers) {
  // The values 0, 17 and 0xFFFFFFFF all fall outside the maker table.
  const std::pair<uint32_t, const char*> cases[] = {
      {1, "Conexant"},   {5, "Mstar"},   {8, "PixelWorks"}, {11, "Silicon Image"},
      {16, "Welltrend"}, {0, "Unknown"}, {17, "Unknown"},   {0xFFFFFFFF, "Unknown"},
  };
  for (const auto& c : cases) EXPECT_STREQ(DisplayControllerMaker(c.first), c.second) << c.first;
}

}  // namespace
