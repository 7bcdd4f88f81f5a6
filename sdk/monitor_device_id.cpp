/*
 * Two separate ways of cutting a monitor device id, after its first backslash, into a model and a
 * driver value. The two functions share nothing.
 */
#include "sdk/monitor_device_id.h"

MonitorDeviceIdParts SplitEnumerationDeviceId(const std::string& deviceId) {
  MonitorDeviceIdParts parts;
  const size_t first = deviceId.find('\\');
  if (first == std::string::npos) return parts;
  const std::string rest = deviceId.substr(first + 1);
  const size_t second = rest.find('\\');
  if (second == std::string::npos) {
    parts.model = rest;
  } else {
    parts.model = rest.substr(0, second);
    parts.driverValue = rest.substr(second + 1);
  }
  // Drops the last '&' and everything after it, so "ABC&1" becomes "ABC". A model without '&'
  // stays whole.
  const size_t amp = parts.model.rfind('&');
  if (amp != std::string::npos) parts.model.resize(amp);
  return parts;
}

MonitorDeviceIdParts SplitMonitorListDeviceId(const std::string& deviceId) {
  MonitorDeviceIdParts parts;
  const size_t first = deviceId.find('\\');
  if (first == std::string::npos) return parts;
  const std::string rest = deviceId.substr(first + 1);
  // An '&' wins over a backslash even when it comes later: "ABC\X&Y" gives the model "ABC\X" and
  // the driver value "Y".
  size_t cut = rest.find('&');
  if (cut == std::string::npos) cut = rest.find('\\');
  if (cut == std::string::npos) {
    parts.model = rest;
    return parts;
  }
  parts.model = rest.substr(0, cut);
  parts.driverValue = rest.substr(cut + 1);
  return parts;
}
