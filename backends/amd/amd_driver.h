// CAMDDriver: the combined AMD back-end, "amd" in the back-end registry: the GPU side and the
// DDC/CI side over one shared enumeration part.
#pragma once

#include "backends/amd/amd_ddc_driver.h"
#include "backends/amd/amd_noddc_driver.h"

class CDriverRegistry;

class CAMDDriver : public CAMDNODDCDriver, public CAMDDDCDriver {
 public:
  CAMDDriver();
  ~CAMDDriver() override;

  int GetDriverInfo(DriverInfo* info) override;
};

// Enters "amd", "amd_noddcci" and "amd_ddcci" into the registry.
void RegisterAmdDrivers(CDriverRegistry& registry);
