// CNVDriver: the combined NVIDIA back-end, "nvidia" in the back-end registry: the colour side
// and the DDC/CI side over one shared enumeration part.
#pragma once

#include "backends/nvidia/nv_ddc_driver.h"
#include "backends/nvidia/nv_noddc_driver.h"

class CDriverRegistry;

class CNVDriver : public CNVNODDCDriver, public CNVDDCDriver {
 public:
  static constexpr int32_t kCapabilityFlags = 0xE8C62B;

  CNVDriver();
  ~CNVDriver() override;

  int GetDriverInfo(DriverInfo* info) override;
};

// Enters "nvidia", "nvidia_noddcci" and "nvidia_ddcci" into the registry.
void RegisterNvidiaDrivers(CDriverRegistry& registry);
