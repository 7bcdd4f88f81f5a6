// CNVNODDCDriver::GetViewClone: whether a display takes part in a clone, from NVAPI's display
// configuration. The findings go to the standard output. The targets are read from the
// configuration's own arrays (NvDisplayConfig), not through the pointers in NVAPI's paths.
#include <cstdio>

#include "backends/nvidia/nv_display_config.h"
#include "backends/nvidia/nv_noddc_driver.h"

namespace {

using Targets = NvDisplayConfig::Targets;

bool HasTarget(const Targets& targets, nvapi::DisplayId id) {
  for (const nvapi::DisplayConfigTarget& target : targets) {
    if (target.displayId == id) return true;
  }
  return false;
}

int OnePath(const Targets& targets) {
  if (targets.size() == 1) std::printf("Single MODE\n");
  if (targets.size() <= 1) return 0;
  std::printf("Monitors in Clone MODE\n");
  return 1;
}

// The path that has the display among its targets.
int PathOfDisplay(const Targets& targets) {
  if (targets.size() == 1) {
    std::printf("Monitor with Display Id 0x%x is in Extended MODE\n",
                static_cast<unsigned>(targets[0].displayId));
    return 0;
  }
  for (const nvapi::DisplayConfigTarget& target : targets) {
    std::printf("Monitors with Display Id 0x%x are in Clone MODE\n",
                static_cast<unsigned>(target.displayId));
  }
  return 1;
}

}  // namespace

int CNVNODDCDriver::GetViewClone(CDisplay* display, std::string*) {
  CScopedLock lock(this);
  std::printf("[%s] STARTUP GETViewClone\n", ApiName().c_str());
  std::fflush(stdout);
  NvDisplayConfig config(kMaxPaths, kMaxTargets);
  if (config.Read(Nvapi()) != nvapi::kOk) return 0;
  int result = 0;
  if (config.PathCount() == 1) {
    result = OnePath(config.TargetsOf(0));
  } else {
    nvapi::DisplayId id = 0;
    if (DisplayIdOf(display, &id)) {
      for (size_t p = 0; p < config.PathCount(); ++p) {
        const Targets& targets = config.TargetsOf(p);
        if (HasTarget(targets, id) && PathOfDisplay(targets) != 0) result = 1;
      }
    }
  }
  std::fflush(stdout);
  return result;
}
