/*
 * Keeps the process-wide back-end registry. The nine fixed names map by position to slots of
 * instance functions; Register fills a slot, Find reads it, and the service back-end has a slot of
 * its own.
 */
#include "sdk/driver_registry.h"
#include "sdk/driver_singleton.h"
#include "sdk/sdk_log.h"

const char* const CDriverRegistry::kNames[kNameCount] = {"intel",  "intel_noddcci",  "intel_ddcci",
                                                         "nvidia", "nvidia_noddcci", "nvidia_ddcci",
                                                         "amd",    "amd_noddcci",    "amd_ddcci"};

namespace {

// Exact, case-sensitive linear match; any name outside the nine gives -1.
int IndexOf(const std::string& name) {
  for (int i = 0; i < CDriverRegistry::kNameCount; ++i) {
    if (name == CDriverRegistry::kNames[i]) return i;
  }
  return -1;
}

}  // namespace

bool CDriverRegistry::Register(const std::string& name, DriverInstanceFunction instance) {
  int index = IndexOf(name);
  if (index < 0) {
    SdkPrint("[CDriverRegistry] unknown back-end name \"%s\"\n", name.c_str());
    return false;
  }
  // A second registration under the same name replaces the first.
  instances_[index] = instance;
  return true;
}

DriverInstanceFunction CDriverRegistry::Find(const std::string& name) const {
  int index = IndexOf(name);
  return index < 0 ? nullptr : instances_[index];
}

CDriverRegistry& DriverRegistry() {
  // A function-local static, built on first call and shared by every caller.
  static CDriverRegistry registry;
  return registry;
}

CDriver* ServiceDriverInstance() {
  DriverInstanceFunction instance = DriverRegistry().Service();
  // Goes through the registered function on each call; null when no service back-end is
  // registered.
  return instance != nullptr ? instance() : nullptr;
}
