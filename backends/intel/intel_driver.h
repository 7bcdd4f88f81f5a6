// CIntelDriver: the combined Intel back-end, "intel" in the back-end registry: the GPU side
// and the DDC/CI side over one shared enumeration part. Built in this order: the enumeration
// part, the GPU part, the DDC/CI part (which attaches the MCCS handle cache); taken down in the
// reverse order, so the handle cache is detached and the interface-table registration revoked
// before the enumeration part leaves COM.
#pragma once

#include "backends/intel/intel_ddc_driver.h"
#include "backends/intel/intel_noddc_driver.h"

class CDriverRegistry;

class CIntelDriver : public CIntelNODDCDriver, public CIntelDDCDriver {
 public:
  CIntelDriver();
  ~CIntelDriver() override;
};

// Enters "intel", "intel_noddcci" and "intel_ddcci" into the registry.
void RegisterIntelDrivers(CDriverRegistry& registry);
