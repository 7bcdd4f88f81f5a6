// CNVNODDCDriver::GetViewClone: whether a display takes part in a clone, from NVAPI's display
// configuration. The findings go to the standard output.
#include <cstdio>

#include "backends/nvidia/nv_display_config.h"
#include "backends/nvidia/nv_noddc_driver.h"

namespace {

bool HasTarget(const nvapi::DisplayConfigPath& path, nvapi::DisplayId id) {
  for (uint32_t t = 0; t < path.targetCount; ++t) {
    if (path.targets[t].displayId == id) return true;
  }
  return false;
}

int OnePath(const nvapi::DisplayConfigPath& path) {
  if (path.targetCount == 1) std::printf("Single MODE\n");
  if (path.targetCount <= 1) return 0;
  std::printf("Monitors in Clone MODE\n");
  return 1;
}

// The path that has the display among its targets.
int PathOfDisplay(const nvapi::DisplayConfigPath& path) {
  if (path.targetCount == 1) {
    std::printf("Monitor with Display Id 0x%x is in Extended MODE\n",
                static_cast<unsigned>(path.targets[0].displayId));
    return 0;
  }
  for (uint32_t t = 0; t < path.targetCount; ++t) {
    std::printf("Monitors with Display Id 0x%x are in Clone MODE\n",
                static_cast<unsigned>(path.targets[t].displayId));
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
  const auto& paths = config.Paths();
  int result = 0;
  if (paths.size() == 1) {
    result = OnePath(paths[0]);
  } else {
    nvapi::DisplayId id = 0;
    if (DisplayIdOf(display, &id)) {
      for (const nvapi::DisplayConfigPath& path : paths) {
        if (HasTarget(path, id) && PathOfDisplay(path) != 0) result = 1;
      }
    }
  }
  std::fflush(stdout);
  return result;
}
