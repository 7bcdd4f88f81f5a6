/*
 * Corrects a monitor's state flags by the first vendor word found in the adapter string, with
 * NVIDIA checked before Intel and then AMD. Intel and AMD also set the outputs per card in the
 * caller's state. One state lives through all monitors of an adapter, so the NVIDIA rule on
 * Windows 2000 can tell whether one was already taken as attached.
 */
#include "sdk/enumeration_adapter_rules.h"

#include "sdk/os_version.h"

namespace {

constexpr uint32_t kAttached = 1;
constexpr uint32_t kMultiDriver = 2;
constexpr uint32_t kIntelPorts = 3;
constexpr uint32_t kAmdPorts = 16;

bool Contains(const std::string& text, const char* word) {
  return text.find(word) != std::string::npos;
}

uint32_t NvidiaRule(const std::string& monitorString, int32_t osCode, uint32_t flags,
                    AdapterRuleState* state) {
  // Only flags of exactly the multi-driver bit become attached plus multi-driver.
  if (osCode == WIN_VER_XP_64 && flags == kMultiDriver) return kAttached | kMultiDriver;
  if (osCode != WIN_VER_2000 || Contains(monitorString, "Default")) return flags;
  if (flags & kAttached) {
    ++state->attachedOnAdapter;
  } else if (state->attachedOnAdapter == 0) {
    // The first such monitor of the adapter is taken as attached.
    flags |= kAttached;
    state->attachedOnAdapter = 1;
  }
  return flags;
}

}  // namespace

uint32_t ApplyAdapterRules(const std::string& adapterString, const std::string& monitorString,
                           int32_t osCode, uint32_t flags, AdapterRuleState* state) {
  if (Contains(adapterString, "NVIDIA")) return NvidiaRule(monitorString, osCode, flags, state);
  if (Contains(adapterString, "Intel") || Contains(adapterString, "82865")) {
    if (!Contains(monitorString, "Default")) flags |= kAttached | kMultiDriver;
    state->portsPerCard = kIntelPorts;
    return flags;
  }
  if (Contains(adapterString, "ATI") || Contains(adapterString, "AMD") ||
      Contains(adapterString, "Radeon")) {
    state->portsPerCard = kAmdPorts;
  }
  return flags;
}
