// Texts the display information builds from the packed Get VCP values of VCP 0xDF (MCCS
// version), 0xC8 (display controller) and 0xC9 (firmware). A packed value holds, from the most
// significant byte down: maximum high, maximum low, current high, current low.
#pragma once

#include <cstdint>
#include <string>

// "%d.%d" of bits 8-15 and bits 16-23.
std::string MccsVersionText(uint32_t packed);
// "(n/a)" when the low 24 bits are 0, else the maker of the low byte, a blank and "%X" of
// bits 8-23.
std::string DisplayControllerText(uint32_t packed);
// "(n/a)" when the low 16 bits are 0, else "%d.%2d" of bits 8-15 and bits 0-7.
std::string FirmwareVersionText(uint32_t packed);
