/*
 * Holds a replaceable table of Win32 monitor queries. By default it uses wrappers over
 * EnumDisplayMonitors, GetMonitorInfoW, EnumDisplayDevicesW, EnumDisplaySettingsExW and
 * MonitorFromPoint. SetMonitorListQueries installs caller-supplied functions, fills each null slot
 * with the real wrapper, and returns the previous table so a caller can put it back.
 */
#include "app/monitor_list_queries_win.h"

namespace {

BOOL RealEnumDisplayMonitors(MONITORENUMPROC proc, LPARAM data) {
  return EnumDisplayMonitors(nullptr, nullptr, proc, data);
}

BOOL RealGetMonitorInfo(HMONITOR monitor, MONITORINFOEXW* info) {
  // MONITORINFOEXW begins with MONITORINFO's fields, so GetMonitorInfoW also fills the device name
  // when the caller set cbSize to the extended size.
  return GetMonitorInfoW(monitor, reinterpret_cast<MONITORINFO*>(info));
}

BOOL RealEnumDisplayDevices(const wchar_t* device, DWORD index, DISPLAY_DEVICEW* record) {
  return EnumDisplayDevicesW(device, index, record, 0);
}

BOOL RealEnumDisplaySettings(const wchar_t* device, DWORD mode, DEVMODEW* settings) {
  return EnumDisplaySettingsExW(device, mode, settings, 0);
}

HMONITOR RealMonitorFromPoint(POINT point) {
  // Gives null for a point on no monitor instead of the nearest monitor.
  return MonitorFromPoint(point, MONITOR_DEFAULTTONULL);
}

MonitorListQueries& Table() {
  // Built on first use from the real queries.
  static MonitorListQueries table = DefaultMonitorListQueries();
  return table;
}

}  // namespace

MonitorListQueries DefaultMonitorListQueries() {
  return MonitorListQueries{&RealEnumDisplayMonitors, &RealGetMonitorInfo, &RealEnumDisplayDevices,
                            &RealEnumDisplaySettings, &RealMonitorFromPoint};
}

const MonitorListQueries& CurrentMonitorListQueries() { return Table(); }

MonitorListQueries SetMonitorListQueries(const MonitorListQueries& queries) {
  // The previous table is copied before it is overwritten, so the caller gets back what was in
  // effect.
  const MonitorListQueries previous = Table();
  const MonitorListQueries real = DefaultMonitorListQueries();
  MonitorListQueries next = queries;
  if (next.enumDisplayMonitors == nullptr) next.enumDisplayMonitors = real.enumDisplayMonitors;
  if (next.getMonitorInfo == nullptr) next.getMonitorInfo = real.getMonitorInfo;
  if (next.enumDisplayDevices == nullptr) next.enumDisplayDevices = real.enumDisplayDevices;
  if (next.enumDisplaySettings == nullptr) next.enumDisplaySettings = real.enumDisplaySettings;
  if (next.monitorFromPoint == nullptr) next.monitorFromPoint = real.monitorFromPoint;
  Table() = next;
  return previous;
}
