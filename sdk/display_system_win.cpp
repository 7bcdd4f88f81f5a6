/*
 * Implements CHVODisplaySystem's setup and teardown, back-end lookup and walking of the display
 * map. Initialize creates the shared logs, cache and capability-string objects if missing, then
 * records the client tag and registry keys. Release deletes those objects and the system itself.
 * current_ is the single iteration position: the First, Last, Next, Previous and Find calls move
 * it, ClearDisplayMap sets it to end(), and PublishDisplays puts it on the first display while
 * snapshotting the map into g_displayMap.
 */
#include <cstdio>
#include <cstring>

#include "sdk/cache/caching.h"
#include "sdk/capstring/capstring.h"
#include "sdk/display_interface.h"
#include "sdk/display_system.h"
#include "sdk/driver.h"
#include "sdk/driver_registry.h"
#include "sdk/sdk_keys.h"
#include "sdk/sdk_log.h"

CHVODisplaySystem* g_displaySystem = nullptr;
CHVODisplaySystem* g_appDisplaySystem = nullptr;
DisplayMap g_displayMap;

namespace {
constexpr int kLogThreshold = 0;
}

CHVODisplaySystem::CHVODisplaySystem() : current_(displays_.end()) {}

CHVODisplaySystem::~CHVODisplaySystem() = default;

int CHVODisplaySystem::Initialize(const char* clientName) {
  // A null name is treated as empty, which leaves the client key as the root followed by a
  // trailing backslash.
  const char* name = clientName != nullptr ? clientName : "";
  if (g_ddcLog == nullptr) g_ddcLog = new CSdkLog(kLogThreshold);
  if (g_sdkLog == nullptr) g_sdkLog = new CSdkLog(kLogThreshold);
  // The cache takes its mapping name from the client tag, which is still empty here: other
  // processes open "_TestEnumerator_Caching", so the tag is recorded only afterwards.
  if (g_cache == nullptr) g_cache = new CCaching();
  if (g_capstring == nullptr) g_capstring = new CCapstring();
  std::memset(g_clientTag, 0, sizeof(g_clientTag));
  // The copy stops one byte short of the buffer, so a zero from the memset always remains as the
  // terminator.
  std::memcpy(g_clientTag, name, strnlen(name, sizeof(g_clientTag) - 1));
  std::snprintf(g_sdkRegistryKey, sizeof(g_sdkRegistryKey), "%s", kSdkRegistryRoot);
  std::snprintf(g_clientRegistryKey, sizeof(g_clientRegistryKey), "%s\\%s", kSdkRegistryRoot, name);
  return 1;
}

void CHVODisplaySystem::Release() {
  delete g_ddcLog;
  g_ddcLog = nullptr;
  delete g_sdkLog;
  g_sdkLog = nullptr;
  delete g_cache;
  g_cache = nullptr;
  delete g_capstring;
  g_capstring = nullptr;
  if (g_displaySystem == this) g_displaySystem = nullptr;
  if (g_appDisplaySystem == this) g_appDisplaySystem = nullptr;
  // After this the object no longer exists, and it must have come from new; no member can be
  // touched after the call.
  delete this;
}

void CHVODisplaySystem::PublishDisplays() {
  current_ = displays_.begin();
  g_displayMap = displays_;
}

bool CHVODisplaySystem::GetDriverNames(char** buffers, int* count) {
  if (count == nullptr) return false;
  const int capacity = *count;
  // Fills up to the given count and stops at the first null buffer. Only the name bytes are
  // copied, with no terminator. *count still becomes the full number of names, which can exceed
  // the buffers filled.
  for (int i = 0; i < capacity && i < static_cast<int>(driverNames_.size()); ++i) {
    if (buffers == nullptr || buffers[i] == nullptr) break;
    std::memcpy(buffers[i], driverNames_[i].data(), driverNames_[i].size());
  }
  *count = static_cast<int>(driverNames_.size());
  return !driverNames_.empty();
}

int CHVODisplaySystem::GetDriverInfo(DriverInfo* info) {
  if (info == nullptr || lastDriverName_.empty()) return 0;
  // The back-end is looked up again by the last name; the hit stores that same name again.
  CDriver* driver = CreateDriver(lastDriverName_);
  if (driver == nullptr) return 0;
  DriverInfo filled{};
  int result = driver->GetDriverInfo(&filled);
  // info receives the filled record whatever result the back-end returned.
  std::memcpy(info, &filled, sizeof(filled));
  return result;
}

HVOSDK::IDisplay* CHVODisplaySystem::GetFirstDisplay() {
  if (displays_.empty()) return nullptr;
  current_ = displays_.begin();
  return current_->second.get();
}

HVOSDK::IDisplay* CHVODisplaySystem::GetLastDisplay() {
  if (displays_.empty()) return nullptr;
  current_ = std::prev(displays_.end());
  return current_->second.get();
}

HVOSDK::IDisplay* CHVODisplaySystem::GetNextDisplay() {
  // After ClearDisplayMap current_ is end(), so this returns null until First, Last, Find or
  // PublishDisplays sets a position.
  if (displays_.empty() || current_ == displays_.end()) return nullptr;
  auto next = std::next(current_);
  // At the last display it returns null and the position stays on that display.
  if (next == displays_.end()) return nullptr;
  current_ = next;
  return current_->second.get();
}

HVOSDK::IDisplay* CHVODisplaySystem::GetPreviousDisplay() {
  // Finds the predecessor by walking forward from the start. With a non-empty map and current_ at
  // end(), the last element's successor is end(), so this returns the last display.
  if (current_ == displays_.begin()) return nullptr;
  for (auto it = displays_.begin(); it != displays_.end(); ++it) {
    if (std::next(it) == current_) {
      current_ = it;
      return current_->second.get();
    }
  }
  return nullptr;
}

HVOSDK::IDisplay* CHVODisplaySystem::GetCurrentDisplay() {
  if (displays_.empty() || current_ == displays_.end()) return nullptr;
  return current_->second.get();
}

int CHVODisplaySystem::GetDisplayCount(int* count) {
  // With no displays it returns 0 and leaves *count untouched.
  if (displays_.empty() || count == nullptr) return 0;
  *count = static_cast<int>(displays_.size());
  return 1;
}

CDriver* CHVODisplaySystem::CreateDriver(const std::string& name) {
  DriverInstanceFunction instance = DriverRegistry().Find(name);
  CDriver* driver = instance != nullptr ? instance() : nullptr;
  // Only a successful lookup changes the last back-end name.
  if (driver != nullptr) lastDriverName_ = name;
  return driver;
}

void CHVODisplaySystem::ClearDisplayMap() {
  displays_.clear();
  current_ = displays_.end();
}

HVOSDK::IDisplay* CHVODisplaySystem::FindDisplay(int portNo) {
  auto it = displays_.find(portNo);
  if (it == displays_.end()) return nullptr;
  current_ = it;
  return it->second.get();
}

bool CHVODisplaySystem::InsertDisplay(int portNo,
                                      const std::shared_ptr<HVOSDK::IDisplay>& display) {
  // emplace leaves an existing entry in place and returns false for a key already present.
  return displays_.emplace(portNo, display).second;
}
