/*
 * Pairs a monitor device with the desktop monitor record of its adapter. It strips the monitor's
 * own part from the device name, then searches the record names in order for an exact,
 * case-sensitive match.
 */
#include "app/displays/monitor_list_match.h"

std::wstring AdapterPartOf(const std::wstring& monitorDeviceName) {
  const size_t slash = monitorDeviceName.rfind(L'\\');
  if (slash == std::wstring::npos) return std::wstring();
  return monitorDeviceName.substr(0, slash);
}

int MatchMonitorRecord(const std::wstring& monitorDeviceName,
                       const std::vector<std::wstring>& recordDeviceNames) {
  const std::wstring adapter = AdapterPartOf(monitorDeviceName);
  // A name with no backslash gives an empty adapter part. It is refused here so that it cannot
  // match an empty record name.
  if (adapter.empty()) return -1;
  for (size_t i = 0; i < recordDeviceNames.size(); ++i) {
    if (recordDeviceNames[i] == adapter) return static_cast<int>(i);
  }
  return -1;
}
