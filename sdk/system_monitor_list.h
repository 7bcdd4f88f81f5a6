// CSystemMonitorList: a snapshot of the monitors Windows knows at one moment. One record per
// active monitor (its device record, monitor handle and information, display settings), the
// monitors by handle and by device id, and the 128-byte EDID Windows stored for each monitor
// model. The constructor builds everything; the object is read-only afterwards and copyable.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

static_assert(sizeof(DISPLAY_DEVICEA) == 424, "DISPLAY_DEVICEA is 424 bytes");
static_assert(sizeof(MONITORINFOEXA) == 72, "MONITORINFOEXA is 72 bytes");
static_assert(sizeof(DEVMODEA) == 156, "DEVMODEA is 156 bytes");

struct SystemMonitorRecord {
  DISPLAY_DEVICEA device;
  HMONITOR monitor;
  MONITORINFOEXA info;
  DEVMODEA settings;
};

struct MonitorHandleEntry {
  HMONITOR monitor;
  MONITORINFOEXA info;
};

using RegistryEdid = std::array<uint8_t, 128>;

class CSystemMonitorList {
 public:
  CSystemMonitorList();

  // Keeps the monitor's information under its handle; 1, so that enumeration goes on.
  int AddMonitor(HMONITOR monitor);

  std::vector<SystemMonitorRecord> records;
  std::map<HMONITOR, MonitorHandleEntry> monitorsByHandle;
  std::map<std::string, DISPLAY_DEVICEA> devicesById;
  std::vector<std::string> models;
  std::vector<std::string> driverValues;
  std::map<std::string, RegistryEdid> edidsByModel;

 private:
  void CollectAdapter(const DISPLAY_DEVICEA& adapter);
  void AddActiveMonitor(const DISPLAY_DEVICEA& monitor);
  bool FindHandle(const std::string& monitorName, MonitorHandleEntry* entry) const;
  void SplitDeviceIds();
  void ReadRegistryEdids();
};

BOOL CALLBACK SystemMonitorEnumProc(HMONITOR monitor, HDC dc, LPRECT rect, LPARAM list);
