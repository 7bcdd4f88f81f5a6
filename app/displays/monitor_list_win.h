// CMonitorList: the active Windows monitors with their device records, monitor handles,
// monitor information and display settings, listed once when the list is made. Adapters
// come in Windows order (mirroring drivers left out), monitors in their adapter's order,
// and only monitors that are both active and attached.
#pragma once

#include <windows.h>

#include <map>
#include <vector>

#include "app/displays/monitor_entry_win.h"

class CMonitorList {
 public:
  // Walks adapters and monitors at most this far; a longer list is taken for a fault.
  static constexpr DWORD kMaxDevices = 64;

  CMonitorList();
  CMonitorList(const CMonitorList&) = delete;
  CMonitorList& operator=(const CMonitorList&) = delete;

  // Records one monitor of the desktop (a handle seen before keeps its first record).
  // Returns 1: go on enumerating.
  int AddMonitor(HMONITOR monitor);

  const std::vector<MonitorEntry>& Entries() const { return m_entries; }
  const std::map<HMONITOR, MONITORINFOEXW>& MonitorsByHandle() const { return m_byHandle; }

 private:
  void AddAdapterMonitors(const DISPLAY_DEVICEW& adapter);
  void AddEntry(const DISPLAY_DEVICEW& device);
  // The handle-map record of the device's adapter, or the monitor under the settings'
  // position; false when neither gives a monitor.
  bool FindMonitor(const DISPLAY_DEVICEW& device, const DEVMODEW& settings, HMONITOR* monitor,
                   MONITORINFOEXW* info) const;

  std::vector<MonitorEntry> m_entries;
  std::map<HMONITOR, MONITORINFOEXW> m_byHandle;
};

// The EnumDisplayMonitors callback: `data` is the CMonitorList.
BOOL CALLBACK MonitorEnumProc(HMONITOR monitor, HDC dc, LPRECT rect, LPARAM data);
