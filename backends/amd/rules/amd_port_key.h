// The port key (PortNo) of an AMD display: its ADL logical display index + 1 in the high 16
// bits and, in the low 16 bits, the 1-based number of its adapter among those whose display
// query succeeded. The index comes from the driver, so the key is made in unsigned 32-bit
// arithmetic: any index gives a key (wrapping as the 32 bits do), never an overflow.
#pragma once

#include <cstdint>

namespace amd_ddc {

int32_t PortKey(int32_t logicalDisplayIndex, int adapterNumber);

}  // namespace amd_ddc
