// The gamma ramp record of the display object's ramp operations: a 20-byte header whose first
// int32 is 0, then the GDI ramp (256 red, 256 green, 256 blue unsigned 16-bit values).
#pragma once

#include <cstddef>
#include <cstdint>

struct GammaRampRecord {
  static constexpr size_t kEntries = 256;
  static constexpr size_t kRampBytes = 3 * kEntries * sizeof(uint16_t);  // 1536
  int32_t header[5];
  uint16_t ramp[3][kEntries];
};
static_assert(sizeof(GammaRampRecord) == 1556, "GammaRampRecord is 1556 bytes");
static_assert(offsetof(GammaRampRecord, ramp) == 20, "the ramp follows the 20-byte header");
