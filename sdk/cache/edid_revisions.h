// The EDID revision byte (EDID byte 19) of each collected monitor as Windows stored it, kept by
// the monitor enumeration per cache slot before it rewrites a revision 4 to 3 in the slot's own
// copy. The display information reports the EDID version from here.
#pragma once

#include <cstdint>

#include "sdk/cache/cache_layout.h"

extern uint8_t g_edidRevisions[cache_layout::kSlotCount];

// The revision kept for slot `index`; 0 outside 0..8.
uint8_t EdidRevisionOf(int index);
// Keeps `revision` for slot `index`; an index outside 0..8 is ignored and answers false.
bool SetEdidRevision(int index, uint8_t revision);
