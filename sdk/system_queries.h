// The Windows queries about the machine itself (display adapters and monitors, the monitor
// handles and their information, display settings, the monitor count, the version record,
// the WOW64 probe) that the SDK makes through one table. The defaults are the real calls;
// tests replace entries to show systems Wine cannot show (several adapters, vendor
// names, mirroring drivers, other Windows versions).
#pragma once

#include <windows.h>

#include "sdk/seam.h"

using IsWow64ProcessFunction = BOOL(WINAPI*)(HANDLE process, PBOOL wow64);

struct SystemQueries {
  // Adapters (device null) and the monitors of one adapter (device = its name).
  BOOL(WINAPI* enumDisplayDevicesA)
  (LPCSTR device, DWORD index, PDISPLAY_DEVICEA record, DWORD flags);
  BOOL(WINAPI* getVersionExA)(LPOSVERSIONINFOA record);
  // Looks up IsWow64Process in KERNEL32; null when the system has no such entry.
  IsWow64ProcessFunction (*findIsWow64Process)();
  int(WINAPI* getSystemMetrics)(int index);
  BOOL(WINAPI* enumDisplayMonitors)(HDC dc, LPCRECT clip, MONITORENUMPROC callback, LPARAM data);
  BOOL(WINAPI* getMonitorInfoA)(HMONITOR monitor, LPMONITORINFO info);
  HMONITOR(WINAPI* monitorFromPoint)(POINT point, DWORD flags);
  BOOL(WINAPI* enumDisplaySettingsExA)(LPCSTR device, DWORD mode, DEVMODEA* settings, DWORD flags);
};

// The table in use: the real Windows calls unless a test replaced the table (a test's table
// starts from SystemQueriesSeam().Real() and changes the entries it fakes).
Seam<SystemQueries>& SystemQueriesSeam();
