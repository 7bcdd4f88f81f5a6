/*
 * Wraps the five Windows display calls that the monitor list needs in plain functions and installs
 * them as the default table of a seam, built once on first use. The monitor list reads the table
 * through Current() at each query, so a table installed by a test takes effect on the next call.
 */
#include "app/displays/monitor_list_queries_win.h"

namespace {

BOOL RealEnumDisplayMonitors(MONITORENUMPROC proc, LPARAM data) {
  return EnumDisplayMonitors(nullptr, nullptr, proc, data);
}

BOOL RealGetMonitorInfo(HMONITOR monitor, MONITORINFOEXW* info) {
  // MONITORINFOEXW begins with the MONITORINFO fields. The cbSize set by the caller tells Windows
  // to fill in the extended device name as well.
  return GetMonitorInfoW(monitor, reinterpret_cast<MONITORINFO*>(info));
}

BOOL RealEnumDisplayDevices(const wchar_t* device, DWORD index, DISPLAY_DEVICEW* record) {
  return EnumDisplayDevicesW(device, index, record, 0);
}

BOOL RealEnumDisplaySettings(const wchar_t* device, DWORD mode, DEVMODEW* settings) {
  return EnumDisplaySettingsExW(device, mode, settings, 0);
}

HMONITOR RealMonitorFromPoint(POINT point) {
  // With MONITOR_DEFAULTTONULL, a point that lies on no monitor gives null rather than the nearest
  // monitor, and FindMonitor takes null as no monitor.
  return MonitorFromPoint(point, MONITOR_DEFAULTTONULL);
}

}  // namespace

Seam<MonitorListQueries>& MonitorListQueriesSeam() {
  static Seam<MonitorListQueries> seam(
      MonitorListQueries{&RealEnumDisplayMonitors, &RealGetMonitorInfo, &RealEnumDisplayDevices,
                         &RealEnumDisplaySettings, &RealMonitorFromPoint});
  return seam;
}
