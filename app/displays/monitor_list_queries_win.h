// The Windows display queries of the monitor list, through one table. The defaults are the
// real calls; tests install their own to show monitor layouts that Wine cannot.
#pragma once

#include <windows.h>

#include "sdk/seam.h"

struct MonitorListQueries {
  BOOL (*enumDisplayMonitors)(MONITORENUMPROC proc, LPARAM data);  // whole desktop
  BOOL (*getMonitorInfo)(HMONITOR monitor, MONITORINFOEXW* info);
  BOOL (*enumDisplayDevices)(const wchar_t* device, DWORD index, DISPLAY_DEVICEW* record);
  BOOL (*enumDisplaySettings)(const wchar_t* device, DWORD mode, DEVMODEW* settings);
  HMONITOR (*monitorFromPoint)(POINT point);  // null off every monitor
};

// The table in use: the real Windows calls unless a test replaced the table.
Seam<MonitorListQueries>& MonitorListQueriesSeam();
