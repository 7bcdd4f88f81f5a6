#include "backends/nvidia/nv_driver.h"
#include "sdk/driver_registry.h"
#include "sdk/driver_singleton.h"

// The bases have set "NV3 NODDC API" and then "NV3 DDC API"; the combined name comes last.
CNVDriver::CNVDriver() { SetApiName("NV3 API"); }

CNVDriver::~CNVDriver() = default;

int CNVDriver::GetDriverInfo(DriverInfo* info) {
  FillDriverInfo(info, kCapabilityFlags);
  return 1;
}

void RegisterNvidiaDrivers(CDriverRegistry& registry) {
  registry.Register("nvidia", &CDriverSingleton<CNVDriver>::Instance);
  registry.Register("nvidia_noddcci", &CDriverSingleton<CNVNODDCDriver>::Instance);
  registry.Register("nvidia_ddcci", &CDriverSingleton<CNVDDCDriver>::Instance);
}
