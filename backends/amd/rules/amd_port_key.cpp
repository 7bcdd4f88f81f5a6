/*
 * Packs an AMD display's port key from its logical display index and its adapter number.
 */
#include "backends/amd/rules/amd_port_key.h"

namespace amd_ddc {

int32_t PortKey(int32_t logicalDisplayIndex, int adapterNumber) {
  const uint32_t high = static_cast<uint32_t>(logicalDisplayIndex) + 1u;
  // Index 2 and adapter 1 give (3 << 16) + 1 = 196609.
  const uint32_t key = (high << 16) + static_cast<uint32_t>(adapterNumber);
  return static_cast<int32_t>(key);
}

}  // namespace amd_ddc
