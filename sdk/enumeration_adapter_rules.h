// The per-vendor corrections the monitor enumeration applies to a monitor's state flags while
// it collects the Windows monitors, and the number of outputs probed per card that some
// adapters imply. Pure, so that every vendor and Windows version can be tried anywhere.
#pragma once

#include <cstdint>
#include <string>

struct AdapterRuleState {
  // Monitors of the current adapter already taken as attached (NVIDIA on Windows 2000);
  // reset to 0 for every adapter.
  int attachedOnAdapter = 0;
  // Outputs probed per card; changed only by the Intel and AMD rules.
  uint32_t portsPerCard = 5;
};

// The monitor's state flags after the rule of the first vendor word found (case-sensitive)
// in the adapter's device string: "NVIDIA"; "Intel" or "82865"; "ATI", "AMD" or "Radeon".
uint32_t ApplyAdapterRules(const std::string& adapterString, const std::string& monitorString,
                           int32_t osCode, uint32_t flags, AdapterRuleState* state);
