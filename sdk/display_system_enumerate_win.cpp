// CHVODisplaySystem::EnumerateDisplays: back-ends chosen by the primary adapter's name, then
// the three families in turn when none of them found a display.
#include <windows.h>

#include <algorithm>
#include <cstring>

#include "sdk/cache/cache_fields.h"
#include "sdk/cache/cache_layout.h"
#include "sdk/cache/caching.h"
#include "sdk/display_system.h"
#include "sdk/display_system_keywords.h"
#include "sdk/driver.h"
#include "sdk/enumeration.h"
#include "sdk/primary_adapter.h"

namespace {

std::string PrimaryAdapterDescription() {
  DISPLAY_DEVICEA adapter = {};
  GetPrimaryDisplayDevice(&adapter);
  return LowerAscii(std::string(adapter.DeviceString,
                                strnlen(adapter.DeviceString, sizeof(adapter.DeviceString))));
}

}  // namespace

bool CHVODisplaySystem::EnumerateDisplays(int mode) {
  driverNames_.clear();
  ClearDisplayMap();
  InvalidateCache();
  mode_ = mode;
  CEnumeration enumeration(this);
  // Every back-end empties the map when it enumerates, so the first one that fills it ends
  // the search: trying more would lose its displays.
  if (!TryFamilies(FamiliesForAdapter(PrimaryAdapterDescription()), &enumeration)) {
    TryFamilies(
        std::vector<std::string>(std::begin(kFallbackFamilies), std::end(kFallbackFamilies)),
        &enumeration);
  }
  if (displays_.empty()) return false;
  PublishDisplays();
  return true;
}

void CHVODisplaySystem::InvalidateCache() {
  CCaching::ClearCache();
  uint8_t* block = CacheBlock();
  if (block == nullptr) return;
  CScopedLock lock(g_cache);
  WriteCacheInt32(block, cache_layout::kValidFlag, 0);
}

bool CHVODisplaySystem::TryFamilies(const std::vector<std::string>& families,
                                    CEnumeration* enumeration) {
  for (const std::string& family : families) {
    if (TryBackEnd(family + BackEndSuffix(mode_), enumeration)) return true;
  }
  return false;
}

bool CHVODisplaySystem::TryBackEnd(const std::string& name, CEnumeration* enumeration) {
  CDriver* driver = CreateDriver(name);
  if (driver == nullptr) return false;
  if (std::find(driverNames_.begin(), driverNames_.end(), name) != driverNames_.end()) return false;
  driver->SetDisplaySystem(this);
  if (driver->LoadLib() == 0) return false;
  CardInfo card = {};
  driver->GetCardInfo(0, &card);
  enumeration->Enumerate(driver);
  if (displays_.empty()) {
    // The run may still have filled and counted slots for the Windows monitors; left valid,
    // that cache would keep the next back-end's displays from being matched and probed.
    InvalidateCache();
    return false;
  }
  driverNames_.push_back(name);
  return true;
}
