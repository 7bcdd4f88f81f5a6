// The vendor key lists of a "Matrix_" gamut section and where each key's value lands in a
// ColorSpaceRecord.
#pragma once

#include <vector>

#include "colormath/color_space_record.h"

enum class GamutVendor { Nvidia, Amd, Intel };

// Slots 0..11 are the record's gamut values, 12..14 its extra values.
constexpr int kExtraValueSlot = kGamutValueCount;
constexpr int kGamutSlotCount = kGamutValueCount + kExtraValueCount;

struct GamutKey {
  const char* name;
  int slot;
};

// The keys in the order a section is read. NVIDIA reads Rx, Gx, Bx, Wp_Offx, Ry, ... as written
// in its files; the nine matrix keys fill gamut values 0..8 row by row (rows x, y, z; columns
// R, G, B) and Wp_Offx, Wp_Offy, Wp_Offz the three extra values, so that values 0..8 are the
// 3x3 correction. AMD adds its target white Wx, Wy, Wz as values 9..11; Intel has the nine.
const std::vector<GamutKey>& GamutKeys(GamutVendor vendor);

// NVIDIA and AMD sections also carry the integers "Src" and "Out".
bool HasSrcOutKeys(GamutVendor vendor);

// Stores a value in slot 0..14; false for another slot.
bool SetGamutSlot(ColorSpaceRecord& record, int slot, float value);
