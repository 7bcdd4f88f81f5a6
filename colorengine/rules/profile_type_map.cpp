/*
 * Maps a profile type code through a fixed fifteen-entry table, giving 0 outside it.
 */
#include "colorengine/rules/profile_type_map.h"

namespace {

constexpr int kMappedTypes = 15;
const int kMapping[kMappedTypes] = {2, 3, 5, 1, 2, 2, 3, 4, 2, 3, 6, 5, 0, 7, 8};

}  // namespace

int MapColorProfileTypeCode(int type) {
  if (type < 0 || type >= kMappedTypes) return 0;
  return kMapping[type];
}
