/*
 * Fills a back-end's driver record and leaves the version and the reserved bytes as the caller set
 * them.
 */
#include "sdk/driver_info.h"

#include <cstring>

void FillDriverInfo(DriverInfo* info, const char* apiName, int32_t typeId, int32_t flags,
                    bool orFlags) {
  if (info == nullptr) return;
  std::memset(info->name, 0, sizeof(info->name));
  if (apiName != nullptr) {
    // A name of 32 or more characters fills the whole array and leaves no terminator.
    std::memcpy(info->name, apiName, strnlen(apiName, DriverInfo::kNameSize));
  }
  info->typeId = typeId;
  info->capabilityFlags = orFlags ? (info->capabilityFlags | flags) : flags;
}
