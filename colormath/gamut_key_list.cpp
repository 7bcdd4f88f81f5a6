/*
 * Holds the three vendors' gamut key tables and stores a parsed value in a ColorSpaceRecord by
 * slot number. GamutKeys picks the table, and each entry's slot is what SetGamutSlot receives.
 */
#include "colormath/gamut_key_list.h"

namespace {

// Keys are listed in file order, so a key's slot, not its position in the list, decides where its
// value lands.
const std::vector<GamutKey> kNvidia = {
    {"Rx", 0}, {"Gx", 1}, {"Bx", 2}, {"Wp_Offx", kExtraValueSlot},
    {"Ry", 3}, {"Gy", 4}, {"By", 5}, {"Wp_Offy", kExtraValueSlot + 1},
    {"Rz", 6}, {"Gz", 7}, {"Bz", 8}, {"Wp_Offz", kExtraValueSlot + 2},
};

const std::vector<GamutKey> kAmd = {
    {"Rx", 0}, {"Gx", 1}, {"Bx", 2}, {"Ry", 3}, {"Gy", 4},  {"By", 5},
    {"Rz", 6}, {"Gz", 7}, {"Bz", 8}, {"Wx", 9}, {"Wy", 10}, {"Wz", 11},
};

const std::vector<GamutKey> kIntel = {
    {"Rx", 0}, {"Gx", 1}, {"Bx", 2}, {"Ry", 3}, {"Gy", 4},
    {"By", 5}, {"Rz", 6}, {"Gz", 7}, {"Bz", 8},
};

}  // namespace

const std::vector<GamutKey>& GamutKeys(GamutVendor vendor) {
  switch (vendor) {
    case GamutVendor::Nvidia:
      return kNvidia;
    case GamutVendor::Amd:
      return kAmd;
    case GamutVendor::Intel:
    // Any value outside the three enumerators falls back to Intel's nine-key list.
    default:
      return kIntel;
  }
}

bool HasSrcOutKeys(GamutVendor vendor) { return vendor != GamutVendor::Intel; }

bool SetGamutSlot(ColorSpaceRecord& record, int slot, float value) {
  if (slot < 0 || slot >= kGamutSlotCount) {
    return false;
  }
  // Slots below kGamutValueCount index the gamut values directly; slot kGamutValueCount + 1 lands
  // in extraValues[1].
  if (slot < kGamutValueCount) {
    record.gamutValues[slot] = value;
  } else {
    record.extraValues[slot - kGamutValueCount] = value;
  }
  return true;
}
