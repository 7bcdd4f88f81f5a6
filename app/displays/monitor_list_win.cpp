/*
 * Builds the monitor list in two passes when a CMonitorList is made. First, every desktop monitor
 * handle is recorded with its monitor information through EnumDisplayMonitors and MonitorEnumProc.
 * Then the active and attached monitor devices of each non-mirroring adapter become entries. Each
 * entry pairs the device with its display settings and with a handle, found by matching the
 * device's adapter name against the recorded monitors' device names, or else the monitor under the
 * settings' position. Every query goes through the current seam table, and the handle map must be
 * filled before any entry is made, as the constructor's order ensures.
 */
#include "app/displays/monitor_list_win.h"

#include <cwchar>
#include <iterator>
#include <string>

#include "app/app_log_win.h"
#include "app/displays/monitor_list_match.h"
#include "app/displays/monitor_list_queries_win.h"

namespace {

// A name field of a Windows record, which need not be terminated.
template <size_t N>
std::wstring FieldText(const wchar_t (&field)[N]) {
  // wcsnlen stops at the array's end, so a field with no NUL gives N characters instead of reading
  // past the field.
  return std::wstring(field, wcsnlen(field, N));
}

DISPLAY_DEVICEW ClearedDevice() {
  DISPLAY_DEVICEW device = {};
  // Windows needs the size field set before each query. A fresh record for each index also keeps
  // one device's fields from carrying over into the next.
  device.cb = sizeof(device);
  return device;
}

MONITORINFOEXW ClearedInfo() {
  MONITORINFOEXW info = {};
  info.cbSize = sizeof(info);
  return info;
}

// The current settings of the device, else its registry settings, else a cleared record.
DEVMODEW ReadSettings(const wchar_t* deviceName) {
  const MonitorListQueries& queries = MonitorListQueriesSeam().Current();
  // Current settings are tried first, and registry settings only when those cannot be read. The
  // first query that succeeds decides the result.
  for (DWORD mode : {ENUM_CURRENT_SETTINGS, ENUM_REGISTRY_SETTINGS}) {
    DEVMODEW settings = {};
    settings.dmSize = sizeof(settings);
    if (queries.enumDisplaySettings(deviceName, mode, &settings)) return settings;
  }
  DEVMODEW cleared = {};
  cleared.dmSize = sizeof(cleared);
  return cleared;
}

// Both bits must be set: a monitor that is only active, or only attached, is dropped.
const DWORD kActiveAndAttached = DISPLAY_DEVICE_ACTIVE | DISPLAY_DEVICE_ATTACHED;

}  // namespace

BOOL CALLBACK MonitorEnumProc(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
  auto* list = reinterpret_cast<CMonitorList*>(data);
  // A null list stops the enumeration with FALSE instead of being dereferenced.
  return list != nullptr ? list->AddMonitor(monitor) : FALSE;
}

CMonitorList::CMonitorList() {
  const MonitorListQueries& queries = MonitorListQueriesSeam().Current();
  // If no monitor is recorded here, every entry later falls back to the position lookup in
  // FindMonitor.
  queries.enumDisplayMonitors(&MonitorEnumProc, reinterpret_cast<LPARAM>(this));
  for (DWORD index = 0;; ++index) {
    // At most kMaxDevices (64) indices are tried, which bounds the walk if the enumeration never
    // reports an end.
    if (index == kMaxDevices) {
      AppLogText(
          0, L"CMonitorList: more display adapters than can be listed; the rest is left out.\r\n");
      break;
    }
    DISPLAY_DEVICEW adapter = ClearedDevice();
    if (!queries.enumDisplayDevices(nullptr, index, &adapter)) break;
    // A mirroring driver is skipped, but the index still advances, so the adapters after it are
    // still reached.
    if ((adapter.StateFlags & DISPLAY_DEVICE_MIRRORING_DRIVER) != 0) continue;
    AddAdapterMonitors(adapter);
  }
}

int CMonitorList::AddMonitor(HMONITOR monitor) {
  MONITORINFOEXW info = ClearedInfo();
  if (!MonitorListQueriesSeam().Current().getMonitorInfo(monitor, &info)) {
    AppLogText(0, L"CMonitorList: no information for a monitor of the desktop.\r\n");
    // Returning 1 even on failure keeps the enumeration going over the remaining monitors. The
    // failed handle is simply absent from the map.
    return 1;
  }
  // emplace leaves an existing key alone, so a handle reported twice keeps its first record.
  m_byHandle.emplace(monitor, info);
  return 1;
}

void CMonitorList::AddAdapterMonitors(const DISPLAY_DEVICEW& adapter) {
  const std::wstring adapterName = FieldText(adapter.DeviceName);
  // Devices are collected first and turned into entries only after the walk, so one adapter's
  // entries are added together in enumeration order.
  std::vector<DISPLAY_DEVICEW> kept;
  for (DWORD index = 0;; ++index) {
    if (index == kMaxDevices) {
      AppLogText(0, L"CMonitorList: more monitors on one adapter than can be listed.\r\n");
      break;
    }
    DISPLAY_DEVICEW device = ClearedDevice();
    // Passing the adapter's device name lists the monitors under that adapter rather than the
    // adapters.
    if (!MonitorListQueriesSeam().Current().enumDisplayDevices(adapterName.c_str(), index,
                                                               &device)) {
      break;
    }
    if ((device.StateFlags & kActiveAndAttached) == kActiveAndAttached) kept.push_back(device);
  }
  for (const DISPLAY_DEVICEW& device : kept) AddEntry(device);
}

void CMonitorList::AddEntry(const DISPLAY_DEVICEW& device) {
  MonitorEntry entry = {};
  entry.device = device;
  const std::wstring name = FieldText(device.DeviceName);
  entry.settings = ReadSettings(name.c_str());
  entry.info = ClearedInfo();
  entry.monitor = nullptr;
  // On failure both fields are reset, so an entry without a monitor has a null handle and a
  // cleared info whatever FindMonitor left behind.
  if (!FindMonitor(device, entry.settings, &entry.monitor, &entry.info)) {
    entry.monitor = nullptr;
    entry.info = ClearedInfo();
  }
  m_entries.push_back(entry);
}

bool CMonitorList::FindMonitor(const DISPLAY_DEVICEW& device, const DEVMODEW& settings,
                               HMONITOR* monitor, MONITORINFOEXW* info) const {
  std::vector<std::wstring> names;
  names.reserve(m_byHandle.size());
  // The names are taken in map order, which is ordered by handle value, so the match index can be
  // used to step that many records into the same map.
  for (const auto& record : m_byHandle) names.push_back(FieldText(record.second.szDevice));
  // Example: the device "\\.\DISPLAY1\Monitor0" matches the first record whose szDevice is
  // "\\.\DISPLAY1".
  const int match = MatchMonitorRecord(FieldText(device.DeviceName), names);
  if (match >= 0) {
    auto record = m_byHandle.begin();
    std::advance(record, match);
    *monitor = record->first;
    *info = record->second;
    return true;
  }
  const MonitorListQueries& queries = MonitorListQueriesSeam().Current();
  // This is the fallback when no record matches: the device's desktop position from its settings.
  // A cleared settings record gives the point (0, 0).
  const POINT position = {settings.dmPosition.x, settings.dmPosition.y};
  *monitor = queries.monitorFromPoint(position);
  if (*monitor == nullptr) return false;
  // A handle whose information cannot be read still counts as found, with a cleared info.
  if (!queries.getMonitorInfo(*monitor, info)) *info = ClearedInfo();
  return true;
}
