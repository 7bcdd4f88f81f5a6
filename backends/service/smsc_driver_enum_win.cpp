// The panels of the display service: the monitors of the Windows device class whose registry
// EDID names a service panel, each tied to the service port whose serial table names it.
#include <cstdio>
#include <cstring>

#include "backends/service/rules/service_wire.h"
#include "backends/service/service_calls.h"
#include "backends/service/smsc_driver.h"
#include "sdk/edid/pnp_id.h"
#include "sdk/sdk_log.h"
#include "sdk/sdk_sleep.h"
#include "sdk/system_utils.h"

namespace {

// {4D36E96E-E325-11CE-BFC1-08002BE10318}
constexpr GUID kMonitorClass = {
    0x4D36E96E, 0xE325, 0x11CE, {0xBF, 0xC1, 0x08, 0x00, 0x2B, 0xE1, 0x03, 0x18}};
constexpr DWORD kDescriptionSize = 492;
constexpr DWORD kValueNameSize = 128;
constexpr DWORD kValueDataSize = 1024;

void PrintDescription(const MonitorDeviceCalls& calls, HDEVINFO set, SP_DEVINFO_DATA* device) {
  char description[kDescriptionSize] = {};
  DWORD type = 0;
  // One byte below the buffer size is passed, so the zeroed last byte remains a terminator for
  // printf even when the property fills the rest.
  if (calls.getRegistryProperty(set, device, SPDRP_DEVICEDESC, &type,
                                reinterpret_cast<PBYTE>(description), sizeof(description) - 1,
                                nullptr))
    std::printf("UID: %s\n", description);
  else
    std::printf("ERROR: %lu\n", static_cast<unsigned long>(GetLastError()));
}

// The "EDID" value of an open key; true when one of at least a base block was copied.
bool EdidValue(HKEY key, uint8_t* buffer, size_t size) {
  // Walks the key's values by index until the system reports no more. A failing value or one with
  // another name is skipped, not fatal.
  for (DWORD index = 0;; ++index) {
    char name[kValueNameSize + 1] = {};
    // Both sizes are reset on each pass because RegEnumValueA writes the actual lengths back into
    // them.
    DWORD nameSize = sizeof(name);
    uint8_t data[kValueDataSize];
    DWORD dataSize = sizeof(data);
    DWORD type = 0;
    const LONG result = RegEnumValueA(key, index, name, &nameSize, nullptr, &type, data, &dataSize);
    if (result == ERROR_NO_MORE_ITEMS) return false;
    if (result != ERROR_SUCCESS || std::strcmp(name, "EDID") != 0) continue;
    // Only the first value named "EDID" counts: if it is shorter than a base block, the search
    // ends as not found.
    if (dataSize < kEdidBaseBlockSize) return false;  // not a whole base block
    // A value longer than the caller's buffer is cut to the buffer's size.
    std::memcpy(buffer, data, dataSize < size ? dataSize : size);
    return true;
  }
}

}  // namespace

int CSMSCDriver::ReadDeviceEdid(HDEVINFO set, SP_DEVINFO_DATA* device, uint8_t* buffer,
                                size_t size) {
  if (buffer == nullptr || device == nullptr) return 0;
  const MonitorDeviceCalls& calls = MonitorDeviceSeam().Current();
  PrintDescription(calls, set, device);
  HKEY key = calls.openDevRegKey(set, device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
  if (key == nullptr || key == INVALID_HANDLE_VALUE) {
    std::printf("ERROR:%lu\n", static_cast<unsigned long>(GetLastError()));
    return 0;
  }
  const bool found = EdidValue(key, buffer, size);
  RegCloseKey(key);
  if (found) SdkPrint("Found value EDID\n");
  return found ? 1 : 0;
}

int CSMSCDriver::FindServicePort(int count, const char* serial) {
  const std::string serialText = serial != nullptr ? serial : "";
  // Ports are numbered from 1 and capped by kMaxPorts as well as by count, so a count of 12 still
  // tries only ports 1 to 8.
  for (int port = 1; port <= count && port <= service_wire::kMaxPorts; ++port) {
    uint8_t written[kCommandReplySize] = {};
    size_t writtenSize = sizeof(written);
    const int wrote =
        WriteToService(port, service_wire::kTableReadRequest,
                       sizeof(service_wire::kTableReadRequest), written, &writtenSize);
    // The pauses run even when a call failed, so each port tried costs at least 350 ms.
    SdkSleep(kTableWriteWaitMs);
    uint8_t reply[service_wire::kTableReplySize] = {service_wire::kReadAddress};
    size_t length = sizeof(reply);
    const int read = ReadFromService(port, reply, &length);
    SdkSleep(kTableReadWaitMs);
    // A port whose write or read failed, or whose reply is too short to hold text, is skipped.
    if (!wrote || !read || length < service_wire::kMinTableReply) continue;
    const std::string table = service_wire::TableText(reply, length);
    // The first matching port wins. An empty serial never matches, so the result is then 0.
    if (service_wire::TableMatchesSerial(table, serialText)) return port;
  }
  return 0;
}

void CSMSCDriver::AddMatchedPanel(int deviceIndex, const uint8_t* edid, int32_t* nextKey) {
  ServicePortInfo record{};
  record.deviceIndex = deviceIndex;
  record.valid = 1;
  char pnpId[kPnpIdSize] = {};
  PnpIdFromEdid(edid, pnpId);
  std::snprintf(record.pnpId, sizeof(record.pnpId), "%s", pnpId);
  GetEdidSerialString(edid, record.serial, sizeof(record.serial));
  std::memcpy(record.edid, edid, sizeof(record.edid));
  // While portCount_ is 0, no port is tried and the panel is dropped without a record.
  const int port = FindServicePort(portCount_, record.serial);
  if (port == 0) return;
  record.servicePort = port;
  // Keys run 0x10001, 0x20001, 0x30001 and so on, and advance only for panels that got a port.
  record.portNo = *nextKey;
  *nextKey += kPortKeyStep;
  ports_.emplace(record.portNo, record);
  std::printf("Adding display: %s %s index: %d\n", record.pnpId, record.serial, deviceIndex);
}

int CSMSCDriver::EnumerateDisplays() {
  CScopedLock lock(this);
  const MonitorDeviceCalls& calls = MonitorDeviceSeam().Current();
  // The map is rebuilt from scratch on every enumeration, under the driver's lock.
  ports_.clear();
  int32_t nextKey = kFirstPortKey;
  // Device d is entry d-1 of a fresh device list, and the list is destroyed on each pass.
  for (int d = 1; d <= kMaxDevices; ++d) {
    HDEVINFO set = calls.getClassDevs(&kMonitorClass, nullptr, nullptr, DIGCF_PRESENT, nullptr,
                                      nullptr, nullptr);
    if (set == INVALID_HANDLE_VALUE) continue;
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof(device);
    uint8_t edid[kEdidBaseBlockSize] = {};
    // The && short-circuits, so the EDID is read only when entry d-1 exists.
    const bool read = calls.enumDeviceInfo(set, static_cast<DWORD>(d - 1), &device) &&
                      ReadDeviceEdid(set, &device, edid, sizeof(edid));
    calls.destroyList(set);
    if (read && IsServiceSupportedPanel(edid)) AddMatchedPanel(d, edid, &nextKey);
  }
  // Returns 1 even when no panel was added.
  return 1;
}
