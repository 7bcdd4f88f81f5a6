// Reads what Windows stored in the registry for one monitor model: the "EDID" of the
// instance's "Device Parameters" and its "DeviceDesc". The instance is the one under the
// model key whose "Driver" value equals the driver part of the monitor's device id.
#pragma once

#include <cstdint>

constexpr int kMonitorDescriptionSize = 300;

// `modelKeyPath` is relative to HKEY_LOCAL_MACHINE. `edid` (128 bytes) and `description`
// (300 bytes) may be null; each one given is zeroed before it is filled. Failures leave the
// outputs zeroed and are logged.
void QueryMonitorRegistryKey(const char* modelKeyPath, const char* driverValue, uint8_t* edid,
                             char* description);
