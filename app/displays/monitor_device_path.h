// A Windows monitor's device id, "bus\model\{display class}\instance", split where the test
// system looks up the monitor's registry EDID.
#pragma once

#include <string>

struct MonitorDevicePath {
  std::wstring model;      // between the first and the second backslash
  std::wstring driverKey;  // everything after the second backslash
};

// False when the id has fewer than two backslashes, or an empty model or driver key.
bool SplitMonitorDeviceId(const std::wstring& deviceId, MonitorDevicePath* out);

// Equal without regard to the case of ASCII letters.
bool EqualNoCase(const std::wstring& a, const std::wstring& b);
