/*
 * Holds one revision byte per cache slot in this process's memory. An index outside the slots
 * reads as 0 and writes nothing.
 */
#include "sdk/cache/edid_revisions.h"

uint8_t g_edidRevisions[cache_layout::kSlotCount] = {};

namespace {
bool InRange(int index) { return index >= 0 && index < cache_layout::kSlotCount; }
}  // namespace

uint8_t EdidRevisionOf(int index) { return InRange(index) ? g_edidRevisions[index] : 0; }

bool SetEdidRevision(int index, uint8_t revision) {
  if (!InRange(index)) return false;
  g_edidRevisions[index] = revision;
  return true;
}
