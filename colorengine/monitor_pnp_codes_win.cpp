/*
 * Walks the display adapters and, for each one, its monitors through the system-query table. Each
 * active monitor that is not a mirroring driver and carries a monitor tag in its device ID has its
 * code extracted and stored under its adapter's display number. The table is cleared before the
 * walk, so codes from an earlier fill do not survive.
 */
#include "colorengine/monitor_pnp_codes_win.h"

#include <windows.h>

#include <string>

#include "colorengine/rules/monitor_pnp_codes.h"
#include "sdk/sdk_log.h"
#include "sdk/system_queries.h"

namespace {

// Bits of DISPLAY_DEVICEA::StateFlags that StoreMonitor tests.
constexpr DWORD kActive = 0x1;
constexpr DWORD kMirroringDriver = 0x8;
constexpr int kTraceLevel = 3;

// The Windows character arrays may be full with no NUL; the length is bounded by the array size N.
template <size_t N>
std::string FixedText(const CHAR (&text)[N]) {
  size_t length = 0;
  while (length < N && text[length] != '\0') ++length;
  return std::string(text, length);
}

void StoreMonitor(const std::string& adapterName, const DISPLAY_DEVICEA& monitor,
                  int monitorCount) {
  if ((monitor.StateFlags & kActive) == 0 || (monitor.StateFlags & kMirroringDriver) != 0) return;
  const std::string deviceId = FixedText(monitor.DeviceID);
  SDK_LOG(kTraceLevel, "setupDisplayPNPcodes() ACTIVE Monitor: %s, (%s)", adapterName.c_str(),
          deviceId.c_str());
  // Only these two spellings of the tag are accepted; a device ID with neither is skipped.
  if (deviceId.find("MONITOR\\") == std::string::npos &&
      deviceId.find("Monitor\\") == std::string::npos) {
    return;
  }
  SDK_LOG(kTraceLevel, "setupDisplayPNPcodes() Tag found.");
  std::string code;
  if (!MonitorCodeFromDeviceId(deviceId, &code)) return;
  SDK_LOG(kTraceLevel, "setupDisplayPNPcodes() Terminator found.");
  const int number = DisplayNumberOfAdapter(adapterName);
  // The log line reads back the stored entry, so it is written only when the store reports
  // success.
  if (StoreMonitorPnpCode(number, code, monitorCount)) {
    SDK_LOG(kTraceLevel, "setupDisplayPNPcodes() Add PNP code: %s, display: %d.",
            g_monitorPnpCodes[number], number);
  }
}

}  // namespace

void FillMonitorPnpCodesFromSystem() {
  const SystemQueries& system = SystemQueriesSeam().Current();
  // The monitor count is read once, before the walk, and handed to every store.
  const int monitorCount = system.getSystemMetrics(SM_CMONITORS);
  ClearMonitorPnpCodes();
  DISPLAY_DEVICEA adapter{};
  adapter.cb = sizeof(adapter);
  for (DWORD a = 0; system.enumDisplayDevicesA(nullptr, a, &adapter, 0); ++a) {
    const std::string adapterName = FixedText(adapter.DeviceName);
    DISPLAY_DEVICEA monitor{};
    monitor.cb = sizeof(monitor);
    for (DWORD m = 0; system.enumDisplayDevicesA(adapterName.c_str(), m, &monitor, 0); ++m) {
      StoreMonitor(adapterName, monitor, monitorCount);
      // The structure is cleared and cb set again before each call, so no field of the previous
      // device carries over into the next.
      monitor = DISPLAY_DEVICEA{};
      monitor.cb = sizeof(monitor);
    }
    adapter = DISPLAY_DEVICEA{};
    adapter.cb = sizeof(adapter);
  }
}
