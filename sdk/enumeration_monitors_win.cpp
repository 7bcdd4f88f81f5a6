// CEnumeration's collection of the Windows monitors: adapters and their monitors from
// EnumDisplayDevices, each monitor's registry EDID and description.
#include <windows.h>

#include <cstring>
#include <string>

#include "sdk/cache/cache_fields.h"
#include "sdk/cache/cache_layout.h"
#include "sdk/cache/caching.h"
#include "sdk/cache/edid_revisions.h"
#include "sdk/enumeration.h"
#include "sdk/enumeration_adapter_rules.h"
#include "sdk/enumeration_log.h"
#include "sdk/monitor_device_id.h"
#include "sdk/monitor_registry_key.h"
#include "sdk/os_version.h"
#include "sdk/system_queries.h"

namespace {

constexpr const char kMonitorRoot[] = "System\\CurrentControlSet\\Enum\\Display";
// The loop test i + 1 <= 8 stops after adapter index 7.
constexpr int kMaxAdapters = 8;
constexpr uint32_t kAttached = DISPLAY_DEVICE_ATTACHED_TO_DESKTOP;
constexpr uint32_t kMultiDriver = DISPLAY_DEVICE_MULTI_DRIVER;

template <size_t N>
std::string Text(const char (&field)[N]) {
  // Stops at the first NUL or after N bytes, so a field with no terminator is still read within
  // bounds.
  return std::string(field, strnlen(field, N));
}

template <size_t N>
void CopyText(char (&out)[N], const std::string& text) {
  // Cuts to N - 1 characters and always terminates: a 350-character text in a 300-byte field keeps
  // 299.
  const size_t n = text.size() < N - 1 ? text.size() : N - 1;
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
}

bool NextDevice(const char* parent, DWORD index, DISPLAY_DEVICEA* device) {
  // The same structure is reused for every call, so it is cleared and cb set to its size before
  // each query.
  std::memset(device, 0, sizeof(*device));
  device->cb = sizeof(*device);
  return SystemQueriesSeam().Current().enumDisplayDevicesA(parent, index, device, 0) != FALSE;
}

void WriteSlotDeviceName(int slot, const std::string& name) {
  WriteCacheText(CacheSlot(slot), cache_layout::kAdapterDeviceName,
                 cache_layout::kAdapterDeviceNameSize, name.c_str());
}

}  // namespace

int CEnumeration::GetDisplayMonitorInfo(CDriver* /*driver*/) {
  // Every run starts from empty records, revisions and collected list, with orphans from slot 5.
  std::memset(records_, 0, sizeof(records_));
  std::memset(recordRevisions_, 0, sizeof(recordRevisions_));
  collected_.clear();
  nextOrphanSlot_ = kFirstOrphanSlot;
  const int32_t osCode = GetOSVersion();
  // On WIN_VER_OTHER nothing is collected; only slot 1 gets a fixed device name.
  if (osCode == WIN_VER_OTHER) {
    WriteSlotDeviceName(1, "\\\\.\\Display1");
    return 1;
  }
  ENUM_LOG("Entering GetDisplayMonitorInfo\n");
  DISPLAY_DEVICEA adapter;
  for (int i = 0; i + 1 <= kMaxAdapters && NextDevice(nullptr, static_cast<DWORD>(i), &adapter);
       ++i) {
    ENUM_LOG("Found graphics adapter at index %d [%s, %s, %s].\n", i,
             Text(adapter.DeviceName).c_str(), Text(adapter.DeviceString).c_str(),
             Text(adapter.DeviceID).c_str());
    CollectAdapter(i, &adapter, osCode);
  }
  std::memset(records_, 0, sizeof(records_));
  // Record 0 stays empty: monitor n goes to record n + 1, so at most eight are kept and later ones
  // are dropped.
  for (size_t n = 0; n < collected_.size() && n + 1 < kMonitorRecordCount; ++n) {
    const int r = static_cast<int>(n) + 1;
    records_[r] = collected_[n];
    // Each record's slot gets that record's adapter name and registry revision.
    WriteSlotDeviceName(r, Text(records_[r].adapterDeviceName));
    // recordRevisions_ was filled at the same position, collected_.size() + 1 at collection time.
    SetEdidRevision(r, recordRevisions_[r]);
  }
  const int firstFree = static_cast<int>(collected_.size()) + 1;
  // Orphans start after the last record but never below slot 5: six monitors give 7, two give 5.
  nextOrphanSlot_ = firstFree > kFirstOrphanSlot ? firstFree : kFirstOrphanSlot;
  return 1;
}

void CEnumeration::CollectAdapter(int adapterIndex, const void* adapterRecord, int32_t osCode) {
  const auto& adapter = *static_cast<const DISPLAY_DEVICEA*>(adapterRecord);
  const std::string adapterName = Text(adapter.DeviceName);
  const std::string adapterString = Text(adapter.DeviceString);
  AdapterRuleState rules;
  // A fresh state per adapter restarts the attached count at 0 but carries the current port count.
  rules.portsPerCard = g_portsPerCard;
  DISPLAY_DEVICEA monitor;
  for (DWORD m = 0; NextDevice(adapterName.c_str(), m, &monitor); ++m) {
    ENUM_LOG("Found monitor at index %d [%s, %s, %s].\n", static_cast<int>(m),
             Text(monitor.DeviceName).c_str(), Text(monitor.DeviceString).c_str(),
             Text(monitor.DeviceID).c_str());
    const uint32_t flags = ApplyAdapterRules(adapterString, Text(monitor.DeviceString), osCode,
                                             monitor.StateFlags, &rules);
    // The global is updated per monitor, so an Intel or AMD adapter changes the outputs probed on
    // every card.
    g_portsPerCard = rules.portsPerCard;
    if ((flags & kAttached) == 0) {
      ENUM_LOG("Monitor isn't attached to a desktop.\n");
      continue;
    }
    // For codes above WIN_VER_2000 a monitor must also be multi-driver; earlier ones need only be
    // attached.
    if (osCode > WIN_VER_2000 && (flags & kMultiDriver) == 0) {
      ENUM_LOG("Monitor isn't DISPLAY_DEVICE_MULTI_DRIVER.\n");
      continue;
    }
    CollectMonitor(adapterIndex, &adapter, &monitor);
  }
}

void CEnumeration::CollectMonitor(int adapterIndex, const void* adapterRecord,
                                  const void* monitorRecord) {
  const auto& adapter = *static_cast<const DISPLAY_DEVICEA*>(adapterRecord);
  const auto& monitor = *static_cast<const DISPLAY_DEVICEA*>(monitorRecord);
  WindowsMonitorRecord record = {};
  CopyText(record.adapterDescription, Text(adapter.DeviceString));
  // The adapter's 1-based index, not the record position.
  record.recordNumber = adapterIndex + 1;
  CopyText(record.adapterDeviceId, Text(adapter.DeviceID));
  const MonitorDeviceIdParts parts = SplitEnumerationDeviceId(Text(monitor.DeviceID));
  const std::string path = std::string(kMonitorRoot) + "\\" + parts.model;
  ENUM_LOG("Driver value for this monitor is \"%s\".\n", parts.driverValue.c_str());
  ENUM_LOG("Beginning enumeration of monitor Registry keys\n");
  // Fills the EDID and description from the registry key under the model path named by the driver
  // value.
  QueryMonitorRegistryKey(path.c_str(), parts.driverValue.c_str(), record.edid, record.description);
  CopyText(record.monitorDeviceName, Text(monitor.DeviceName));
  CopyText(record.adapterDeviceName, Text(adapter.DeviceName));
  const size_t position = collected_.size() + 1;
  // The registry revision is kept at the record position this monitor will take, and only for
  // positions 1 to 8.
  if (position < kMonitorRecordCount) recordRevisions_[position] = record.edid[19];
  // Revision 4 is stored as 3; Associate lowers a display's 4 to 3 the same way before comparing.
  if (record.edid[19] == 4) record.edid[19] = 3;
  collected_.push_back(record);
}
