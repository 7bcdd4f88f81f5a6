#include "sdk/driver_registry.h"

// Each vendor back-end adds its registration call here, e.g. RegisterNvidiaDrivers(registry),
// which enters its combined, no-DDC/CI and DDC/CI classes under their three names. The service
// back-end enters itself with registry.RegisterService.
void RegisterProductDrivers(CDriverRegistry& registry) { (void)registry; }
