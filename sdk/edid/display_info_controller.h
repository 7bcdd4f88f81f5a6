// Makers of monitor display controllers, by the number MCCS reports for VCP 0xC8.
#pragma once

#include <cstdint>

// "Conexant" for 1 up to "Welltrend" for 16; "Unknown" for any other number.
const char* DisplayControllerMaker(uint32_t number);
