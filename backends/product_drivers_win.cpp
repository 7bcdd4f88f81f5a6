/*
 * Enters the NVIDIA, AMD and Intel back-ends, then the service back-end, into the given registry,
 * one call each.
 */
#include "backends/amd/amd_driver.h"
#include "backends/intel/intel_driver.h"
#include "backends/nvidia/nv_driver.h"
#include "backends/product_drivers.h"
#include "backends/service/smsc_driver.h"
#include "sdk/driver_registry.h"

void RegisterProductDrivers(CDriverRegistry& registry) {
  RegisterNvidiaDrivers(registry);
  RegisterAmdDrivers(registry);
  RegisterIntelDrivers(registry);
  RegisterServiceDriver(registry);
}
