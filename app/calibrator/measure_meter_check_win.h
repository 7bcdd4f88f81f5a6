// The measurement thread's check for a meter before it measures: a run without readings
// never reports success.
#pragma once

#include <string>

// When g_sensors holds no meter under `key`: sets g_exitCode to EC_READING_FAILED and
// g_exitCodeString to the meter SDK's text for a meter that is not found, stores
// "ExitCodeString" and returns true (the caller measures nothing). Otherwise false, and
// nothing changes.
bool RefuseMeasurementWithoutMeter(const std::string& key);
