/*
 * Registers the product's back-ends with the registry in a fixed order: NVIDIA, AMD, Intel, then
 * the service back-end.
 */
#include "sdk/backends/amd/amd_driver.h"
#include "sdk/backends/intel/intel_driver.h"
#include "sdk/backends/nvidia/nv_driver.h"
#include "sdk/backends/product_drivers.h"
#include "sdk/backends/service/smsc_driver.h"
#include "sdk/driver_registry.h"

void RegisterProductDrivers(CDriverRegistry& registry) {
  RegisterNvidiaDrivers(registry);
  RegisterAmdDrivers(registry);
  RegisterIntelDrivers(registry);
  RegisterServiceDriver(registry);
}
