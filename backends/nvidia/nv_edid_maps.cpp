#include "backends/nvidia/nv_edid_maps.h"

// Sizes are checked first, so matching every found key and EDID means the maps are equal.
bool AllDisplaysKnownToWindows(const NvEdidMap& found, const NvEdidMap& system) {
  if (found.size() != system.size()) return false;
  for (const auto& entry : found) {
    const auto it = system.find(entry.first);
    if (it == system.end() || it->second != entry.second) return false;
  }
  return true;
}
