#include "sdk/backends/nvidia/nv_driver.h"
#include "sdk/driver_registry.h"

// The product's back-ends. Each vendor enters its combined, no-DDC/CI and DDC/CI classes under
// their three names; the service back-end enters itself with registry.RegisterService.
void RegisterProductDrivers(CDriverRegistry& registry) { RegisterNvidiaDrivers(registry); }
