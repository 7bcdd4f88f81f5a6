// The seven-character PnP id of an EDID: three manufacturer letters and the product code.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t kPnpIdSize = 8;  // seven characters and the terminator

// From EDID bytes 8 to 11 of a base block of at least 12 bytes: each 5-bit group of the
// big-endian manufacturer word plus 0x40, then bytes 11 and 10 as two-digit upper-case hex.
void PnpIdFromEdid(const uint8_t* edid, char out[kPnpIdSize]);
