// The display configuration as the AMD back-end handles it: ADL's display maps and targets,
// copied out of the arrays ADL allocated, and the two edits that put the configuration into
// clone mode (a new clone of the first two targets, or a clone configuration saved earlier
// brought back).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/adl/adl_records.h"

struct AmdDisplayConfig {
  std::vector<adl::DisplayMap> maps;
  std::vector<adl::DisplayTarget> targets;
};

// More records than this in one answer are not believed; the copy stops there.
constexpr int32_t kMaxConfigRecords = 256;

// Copies of the arrays: a negative count or a null array gives none, a count above
// kMaxConfigRecords that many.
AmdDisplayConfig CopyDisplayConfig(int32_t mapCount, const adl::DisplayMap* maps,
                                   int32_t targetCount, const adl::DisplayTarget* targets);

// Whether the first map has the clone bit; false without maps.
bool IsCloneConfig(const AmdDisplayConfig& config);

// Map 0 shows target 1's display with two targets from index 0, mask 0xF and the clone value;
// target 1 moves to adapter 0 and map 0; map 1 gets the clone value. False, and nothing
// changed, with fewer than two maps or two targets.
bool ConvertToClone(AmdDisplayConfig* config);

// Map 0 := the first saved map with the clone bit; the first targets := the saved targets, as
// many as `current` holds. False, and nothing changed, when `saved` has no clone map or no
// target, or `current` has no map.
bool RestoreClone(const AmdDisplayConfig& saved, AmdDisplayConfig* current);
