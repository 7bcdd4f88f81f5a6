/*
 * Builds the monitor snapshot in a fixed order. First it collects every monitor handle through
 * EnumDisplayMonitors, then the monitors of each non-mirroring adapter through
 * EnumDisplayDevicesA. Next it splits each device id into model and driver parts, and last it
 * reads an EDID from the registry for each model. Every Windows call goes through the
 * SystemQueries seam, so a test's table shapes the result. An active monitor is matched to a
 * handle by its adapter name, or failing that to the monitor at its display position.
 */
#include <cstring>

#include "sdk/monitor_device_id.h"
#include "sdk/monitor_registry_key.h"
#include "sdk/sdk_log_if.h"
#include "sdk/system_monitor_list.h"
#include "sdk/system_queries.h"

namespace {

constexpr const char kMonitorRoot[] = "System\\CurrentControlSet\\Enum\\Display\\";

template <size_t N>
std::string Text(const char (&field)[N]) {
  // Windows fixed-size name fields need not be terminated; strnlen stops at N, so the copy never
  // reads past the field.
  return std::string(field, strnlen(field, N));
}

bool NextDevice(const char* parent, DWORD index, DISPLAY_DEVICEA* device) {
  std::memset(device, 0, sizeof(*device));
  device->cb = sizeof(*device);
  return SystemQueriesSeam().Current().enumDisplayDevicesA(parent, index, device, 0) != FALSE;
}

DEVMODEA ReadSettings(const char* deviceName) {
  const SystemQueries& queries = SystemQueriesSeam().Current();
  DEVMODEA settings;
  // Tries the current settings first, then those stored in the registry; if both fail the result
  // is all zeros, with position 0,0.
  for (DWORD mode : {ENUM_CURRENT_SETTINGS, ENUM_REGISTRY_SETTINGS}) {
    std::memset(&settings, 0, sizeof(settings));
    settings.dmSize = sizeof(settings);
    if (queries.enumDisplaySettingsExA(deviceName, mode, &settings, 0)) return settings;
  }
  std::memset(&settings, 0, sizeof(settings));
  return settings;
}

// The adapter part of a monitor's device name: up to its last backslash.
std::string AdapterPart(const std::string& monitorName) {
  // The part before the last backslash is the adapter's device name, which is what
  // MONITORINFOEXA.szDevice holds for that adapter's monitor.
  const size_t cut = monitorName.rfind('\\');
  return cut == std::string::npos ? std::string() : monitorName.substr(0, cut);
}

}  // namespace

BOOL CALLBACK SystemMonitorEnumProc(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
  // The list pointer arrives in the LPARAM the constructor passes; returning 1 keeps
  // EnumDisplayMonitors going.
  return reinterpret_cast<CSystemMonitorList*>(list)->AddMonitor(monitor);
}

CSystemMonitorList::CSystemMonitorList() {
  // Handles must be collected before the adapters, since AddActiveMonitor looks them up in
  // monitorsByHandle.
  SystemQueriesSeam().Current().enumDisplayMonitors(nullptr, nullptr, &SystemMonitorEnumProc,
                                                    reinterpret_cast<LPARAM>(this));
  DISPLAY_DEVICEA adapter;
  for (DWORD i = 0; NextDevice(nullptr, i, &adapter); ++i) {
    if (adapter.StateFlags & DISPLAY_DEVICE_MIRRORING_DRIVER) continue;
    CollectAdapter(adapter);
  }
  SplitDeviceIds();
  ReadRegistryEdids();
}

int CSystemMonitorList::AddMonitor(HMONITOR monitor) {
  MonitorHandleEntry entry = {};
  entry.monitor = monitor;
  entry.info.cbSize = sizeof(entry.info);
  SystemQueriesSeam().Current().getMonitorInfoA(monitor, &entry.info);
  // emplace keeps the first entry if a handle is reported twice.
  monitorsByHandle.emplace(monitor, entry);
  return 1;
}

void CSystemMonitorList::CollectAdapter(const DISPLAY_DEVICEA& adapter) {
  const std::string adapterName = Text(adapter.DeviceName);
  std::vector<DISPLAY_DEVICEA> active;
  DISPLAY_DEVICEA monitor;
  for (DWORD m = 0; NextDevice(adapterName.c_str(), m, &monitor); ++m) {
    // Every monitor of the adapter is kept by device id, active or not; a repeated id keeps the
    // first record.
    devicesById.emplace(Text(monitor.DeviceID), monitor);
    const DWORD both = DISPLAY_DEVICE_ATTACHED_TO_DESKTOP | DISPLAY_DEVICE_MULTI_DRIVER;
    // Only monitors with both flags set get a record.
    if ((monitor.StateFlags & both) == both) active.push_back(monitor);
  }
  for (const DISPLAY_DEVICEA& kept : active) AddActiveMonitor(kept);
}

void CSystemMonitorList::AddActiveMonitor(const DISPLAY_DEVICEA& monitor) {
  SystemMonitorRecord record = {};
  record.device = monitor;
  record.settings = ReadSettings(monitor.DeviceName);
  record.info.cbSize = sizeof(record.info);
  MonitorHandleEntry entry = {};
  if (FindHandle(Text(monitor.DeviceName), &entry)) {
    record.monitor = entry.monitor;
    record.info = entry.info;
  } else {
    const SystemQueries& queries = SystemQueriesSeam().Current();
    POINT at = {record.settings.dmPosition.x, record.settings.dmPosition.y};
    // MONITOR_DEFAULTTONULL gives a null handle when no monitor covers that point; the info then
    // stays zero apart from cbSize.
    record.monitor = queries.monitorFromPoint(at, MONITOR_DEFAULTTONULL);
    if (record.monitor != nullptr && !queries.getMonitorInfoA(record.monitor, &record.info)) {
      std::memset(&record.info, 0, sizeof(record.info));
    }
  }
  records.push_back(record);
}

// The first monitor (in handle order) whose adapter name is the monitor name's adapter part.
bool CSystemMonitorList::FindHandle(const std::string& monitorName,
                                    MonitorHandleEntry* entry) const {
  const std::string adapter = AdapterPart(monitorName);
  if (adapter.empty()) return false;
  for (const auto& item : monitorsByHandle) {
    if (Text(item.second.info.szDevice) == adapter) {
      *entry = item.second;
      return true;
    }
  }
  return false;
}

void CSystemMonitorList::SplitDeviceIds() {
  for (const auto& item : devicesById) {
    const std::string id = Text(item.second.DeviceID);
    // Ids without a backslash are skipped, so models and driverValues stay index-aligned with each
    // other but not with devicesById.
    if (id.find('\\') == std::string::npos) continue;
    const MonitorDeviceIdParts parts = SplitMonitorListDeviceId(id);
    models.push_back(parts.model);
    driverValues.push_back(parts.driverValue);
  }
}

void CSystemMonitorList::ReadRegistryEdids() {
  for (size_t i = 0; i < models.size(); ++i) {
    SDK_LOG_IF(g_sdkLog, 5, "Beginning enumeration of monitor Registry keys\n");
    RegistryEdid edid = {};
    char description[kMonitorDescriptionSize] = {};
    const std::string path = kMonitorRoot + models[i];
    QueryMonitorRegistryKey(path.c_str(), driverValues[i].c_str(), edid.data(), description);
    // emplace keeps the first EDID when two device ids share a model.
    edidsByModel.emplace(models[i], edid);
  }
}
