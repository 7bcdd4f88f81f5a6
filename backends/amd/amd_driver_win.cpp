#include "backends/amd/amd_driver.h"
#include "sdk/driver_registry.h"
#include "sdk/driver_singleton.h"

// The bases have set "ATI3 NODDC API" and then "ATI3 DDC API"; the combined name comes last.
CAMDDriver::CAMDDriver() { SetApiName("ATI3 API"); }

CAMDDriver::~CAMDDriver() = default;

int CAMDDriver::GetDriverInfo(DriverInfo* info) {
  if (info == nullptr) return 0;
  FillDriverInfo(info, ApiName().c_str(), kTypeId, driver_caps::kAmd, true);
  return 1;
}

void RegisterAmdDrivers(CDriverRegistry& registry) {
  registry.Register("amd", &CDriverSingleton<CAMDDriver>::Instance);
  registry.Register("amd_noddcci", &CDriverSingleton<CAMDNODDCDriver>::Instance);
  registry.Register("amd_ddcci", &CDriverSingleton<CAMDDDCDriver>::Instance);
}
