// The EDID maps of the NVIDIA enumeration, keyed by PnP id: the Windows monitors' registry
// EDIDs and the EDIDs the back-end found. Before it queries output bit 31 the enumeration
// asks whether every display found so far is one Windows knows.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>

using NvEdidBlock = std::array<uint8_t, 128>;
using NvEdidMap = std::map<std::string, NvEdidBlock>;

// Same number of entries, and each found EDID equal to the system's under the same PnP id.
// Two empty maps agree.
bool AllDisplaysKnownToWindows(const NvEdidMap& found, const NvEdidMap& system);
