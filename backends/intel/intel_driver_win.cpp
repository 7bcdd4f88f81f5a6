#include "backends/intel/intel_driver.h"
#include "sdk/driver_registry.h"
#include "sdk/driver_singleton.h"

// The bases have set "INTEL NODDC API" and then "INTEL DDC API"; the combined name comes last.
CIntelDriver::CIntelDriver() {
  SetApiName("INTEL API");
  SetDisplayOwner(static_cast<CIntelEnumDriver*>(this));
}

CIntelDriver::~CIntelDriver() = default;

void RegisterIntelDrivers(CDriverRegistry& registry) {
  registry.Register("intel", &CDriverSingleton<CIntelDriver>::Instance);
  registry.Register("intel_noddcci", &CDriverSingleton<CIntelNODDCDriver>::Instance);
  registry.Register("intel_ddcci", &CDriverSingleton<CIntelDDCDriver>::Instance);
}
