// Splitting a Windows monitor device id (such as MONITOR\ABC1234\{class guid}\0001) into the
// model, which names the monitor's key under "System\CurrentControlSet\Enum\Display", and the
// driver value, which names the instance below it. The monitor enumeration and the system
// monitor list cut the model differently.
#pragma once

#include <string>

struct MonitorDeviceIdParts {
  std::string model;
  std::string driverValue;
};

// Monitor enumeration: the text after the first backslash; when it holds another backslash,
// the driver value follows it and the model precedes it, cut at its last '&'. Without a first
// backslash both parts are empty.
MonitorDeviceIdParts SplitEnumerationDeviceId(const std::string& deviceId);

// System monitor list: the text after the first backslash, split at its first '&' or, when
// it has none, at its next backslash. Without a first backslash both parts are empty; without
// a split point the whole text is the model.
MonitorDeviceIdParts SplitMonitorListDeviceId(const std::string& deviceId);
