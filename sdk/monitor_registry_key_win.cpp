/*
 * Reads a monitor's registry data under HKEY_LOCAL_MACHINE. It opens the model key, and on 9x
 * systems reads EDID and DeviceDesc from that key directly. On other systems it walks the instance
 * subkeys from last to first and reads each one's Driver value. At the first case-insensitive
 * match with the caller's driver value, it reads DeviceDesc from that instance and EDID from its
 * Device Parameters subkey. Every value goes through the same 1000-byte query, and every opened
 * key is closed on each path out.
 */
#include <windows.h>

#include <cstring>
#include <string>

#include "sdk/enumeration.h"
#include "sdk/monitor_registry_key.h"
#include "sdk/os_version.h"
#include "sdk/sdk_log_if.h"

namespace {

constexpr DWORD kValueLimit = 1000;
constexpr DWORD kSubkeyNameSize = 260;

#define KEY_LOG(...) SDK_LOG_IF(g_sdkLog, 5, __VA_ARGS__)

// A value of at most 1000 bytes; a larger or missing one reads as nothing.
bool ReadValue(HKEY key, const char* name, uint8_t* buffer, DWORD* size) {
  *size = kValueLimit;
  // A value larger than 1000 bytes fails with more-data and reads as false. The size check also
  // rejects any reported size above the limit.
  return RegQueryValueExA(key, name, nullptr, nullptr, buffer, size) == ERROR_SUCCESS &&
         *size <= kValueLimit;
}

void ReadEdid(HKEY key, uint8_t* edid) {
  uint8_t buffer[kValueLimit] = {};
  DWORD size = 0;
  if (!ReadValue(key, "EDID", buffer, &size)) return;
  // At most kEdidRecordSize bytes are copied. A shorter value leaves the rest of the caller's
  // zeroed record untouched.
  const DWORD copied = size < kEdidRecordSize ? size : kEdidRecordSize;
  std::memcpy(edid, buffer, copied);
  KEY_LOG("Got EDID from Registry.\n");
  if (g_sdkLog != nullptr) g_sdkLog->Dump(static_cast<int>(copied), edid);
}

void ReadDescription(HKEY key, char* description) {
  uint8_t buffer[kValueLimit] = {};
  DWORD size = 0;
  if (!ReadValue(key, "DeviceDesc", buffer, &size)) return;
  // Stops at the first NUL within the reported size and keeps at most 299 bytes, so the zeroed
  // 300-byte output always stays terminated.
  const size_t text = strnlen(reinterpret_cast<const char*>(buffer), size);
  const size_t copied = text < kMonitorDescriptionSize - 1 ? text : kMonitorDescriptionSize - 1;
  std::memcpy(description, buffer, copied);
  KEY_LOG("Got device description from Registry.\n");
}

std::string ReadDriverValue(HKEY key) {
  uint8_t buffer[kValueLimit + 1] = {};
  DWORD size = 0;
  if (!ReadValue(key, "Driver", buffer, &size)) return std::string();
  return std::string(reinterpret_cast<const char*>(buffer),
                     strnlen(reinterpret_cast<const char*>(buffer), size));
}

// The EDID of the matching instance's "Device Parameters".
void ReadDeviceParameters(const std::string& instancePath, uint8_t* edid) {
  HKEY parameters = nullptr;
  const std::string path = instancePath + "\\Device Parameters";
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_QUERY_VALUE, &parameters) !=
      ERROR_SUCCESS) {
    KEY_LOG("Failed to open 'Device Parameters' key.\n");
    return;
  }
  if (edid != nullptr) ReadEdid(parameters, edid);
  RegCloseKey(parameters);
}

// True when this instance's "Driver" matched (the search ends there).
bool QueryInstance(HKEY model, const char* modelPath, DWORD index, const char* driverValue,
                   uint8_t* edid, char* description) {
  char name[kSubkeyNameSize + 1] = {};
  // The name buffer is one byte larger than the size RegEnumKeyA is given, so a name of full
  // length stays terminated.
  if (RegEnumKeyA(model, index, name, kSubkeyNameSize) != ERROR_SUCCESS) return false;
  KEY_LOG("Subkey %d is \"%s\".\n", static_cast<int>(index), name);
  const std::string instancePath = std::string(modelPath) + "\\" + name;
  HKEY instance = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, instancePath.c_str(), 0, KEY_QUERY_VALUE, &instance) !=
      ERROR_SUCCESS)
    return false;
  const std::string driver = ReadDriverValue(instance);
  KEY_LOG("Driver value is \"%s\".\n", driver.c_str());
  // A null driver value matches no instance, so the whole walk then reads nothing.
  if (driverValue == nullptr || _stricmp(driver.c_str(), driverValue) != 0) {
    KEY_LOG("Driver value doesn't match Registry value.\n");
    RegCloseKey(instance);
    return false;
  }
  if (description != nullptr) ReadDescription(instance, description);
  RegCloseKey(instance);
  // The instance key is already closed at this point. Device Parameters is opened afresh by its
  // full path from HKLM.
  ReadDeviceParameters(instancePath, edid);
  return true;
}

}  // namespace

void QueryMonitorRegistryKey(const char* modelKeyPath, const char* driverValue, uint8_t* edid,
                             char* description) {
  if (edid != nullptr) std::memset(edid, 0, kEdidRecordSize);
  if (description != nullptr) std::memset(description, 0, kMonitorDescriptionSize);
  if (modelKeyPath == nullptr) return;
  KEY_LOG("Primary monitor key is \"%s\"\n", modelKeyPath);
  HKEY model = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, modelKeyPath, 0, KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE,
                    &model) != ERROR_SUCCESS) {
    KEY_LOG("Failed to open primary monitor key.\n");
    return;
  }
  // Every code below WIN_VER_OTHER takes this path: 95, 98 and ME, and also 0, which GetOSVersion
  // returns for a system it could not classify.
  if (GetOSVersion() < WIN_VER_OTHER) {
    // The 9x systems keep both values on the model key itself.
    if (edid != nullptr) ReadEdid(model, edid);
    if (description != nullptr) ReadDescription(model, description);
    RegCloseKey(model);
    return;
  }
  DWORD subkeys = 0;
  if (RegQueryInfoKeyA(model, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, nullptr,
                       nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
    KEY_LOG("Failed to get number of monitor subkeys.\n");
    RegCloseKey(model);
    return;
  }
  KEY_LOG("Number of monitor subkeys is %d\n", static_cast<int>(subkeys));
  // Counts down: with 3 subkeys it visits 2, 1 and 0; with none it does nothing. A subkey that
  // fails to enumerate or open is passed over.
  for (DWORD index = subkeys; index-- > 0;) {
    if (QueryInstance(model, modelKeyPath, index, driverValue, edid, description)) break;
  }
  RegCloseKey(model);
}
