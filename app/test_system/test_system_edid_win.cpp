// A Windows monitor's EDID as the registry keeps it: the instance under the display enum key
// whose "Driver" value is the monitor's driver key, and its "Device Parameters" "EDID".
#include <windows.h>

#include <cstring>
#include <vector>

#include "app/displays/monitor_device_path.h"
#include "app/test_system/test_system_log_win.h"
#include "app/test_system/test_system_win.h"

namespace {

constexpr wchar_t kDisplayEnumPath[] = L"System\\CurrentControlSet\\Enum\\Display\\";
constexpr DWORD kSubkeyNameChars = 260;
constexpr DWORD kDriverValueBytes = 1000;
constexpr DWORD kEdidValueBytes = 1000;

// The key's string value `name`, up to its first terminator; false when absent, not a
// string or longer than `capacity` bytes.
bool ReadText(HKEY key, const wchar_t* name, DWORD capacity, std::wstring* text) {
  std::vector<wchar_t> buffer(capacity / sizeof(wchar_t) + 1, L'\0');
  DWORD type = 0;
  DWORD size = capacity;
  if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &size) !=
      ERROR_SUCCESS) {
    return false;
  }
  if (type != REG_SZ && type != REG_EXPAND_SZ) return false;
  const size_t units = size / sizeof(wchar_t);
  text->assign(buffer.data(), wcsnlen(buffer.data(), units));
  return true;
}

// The instance's "Device Parameters" "EDID" into the caller's buffer (already cleared); false
// when the key does not open. A value that cannot be read leaves the buffer cleared.
bool ReadInstanceEdid(HKEY instance, BYTE* buffer, unsigned size, bool* read) {
  HKEY parameters = nullptr;
  if (RegOpenKeyExW(instance, L"Device Parameters", 0, KEY_QUERY_VALUE, &parameters) !=
      ERROR_SUCCESS)
    return false;
  std::vector<BYTE> edid(kEdidValueBytes, 0);
  DWORD length = kEdidValueBytes;
  const LONG status = RegQueryValueExW(parameters, L"EDID", nullptr, nullptr, edid.data(), &length);
  RegCloseKey(parameters);
  *read = status == ERROR_SUCCESS;
  if (*read) {
    std::memcpy(buffer, edid.data(), length < size ? length : size);
  } else {
    TestSystemLog(0,
                  L"CTestSystem::ReadEdidFromRegistry. The monitor's EDID could not be read.\r\n");
  }
  return true;
}

// The instance subkey `name` when its "Driver" is the driver key: its EDID. False to go on.
bool MatchInstance(HKEY model, const wchar_t* name, const std::wstring& driverKey, BYTE* buffer,
                   unsigned size, bool* read) {
  HKEY instance = nullptr;
  if (RegOpenKeyExW(model, name, 0, KEY_QUERY_VALUE, &instance) != ERROR_SUCCESS) return false;
  std::wstring driver;
  bool matched =
      ReadText(instance, L"Driver", kDriverValueBytes, &driver) && EqualNoCase(driver, driverKey);
  if (matched) matched = ReadInstanceEdid(instance, buffer, size, read);
  RegCloseKey(instance);
  return matched;
}

}  // namespace

bool CTestSystem::ReadEdidFromRegistry(const std::wstring& deviceId, BYTE* buffer, unsigned* size) {
  return ReadEdidFromRegistryAt(HKEY_LOCAL_MACHINE, kDisplayEnumPath, deviceId, buffer, size);
}

bool CTestSystem::ReadEdidFromRegistryAt(HKEY root, const std::wstring& enumPath,
                                         const std::wstring& deviceId, BYTE* buffer,
                                         unsigned* size) {
  TestSystemLog(5, L"Entering CTestSystem::ReadEdidFromRegistry.\r\n");
  MonitorDevicePath path;
  if (buffer == nullptr || size == nullptr || !SplitMonitorDeviceId(deviceId, &path)) {
    TestSystemLog(0,
                  L"CTestSystem::ReadEdidFromRegistry. The monitor's device id has no model and "
                  L"driver key.\r\n");
    return false;
  }
  std::memset(buffer, 0, *size);
  HKEY model = nullptr;
  if (RegOpenKeyExW(root, (enumPath + path.model).c_str(), 0,
                    KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE, &model) != ERROR_SUCCESS) {
    return false;
  }
  DWORD subkeys = 0;
  if (RegQueryInfoKeyW(model, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, nullptr,
                       nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
    RegCloseKey(model);
    return false;
  }
  bool read = false;
  for (DWORD index = subkeys; index-- > 0;) {
    wchar_t name[kSubkeyNameChars] = {};
    DWORD nameChars = kSubkeyNameChars;
    if (RegEnumKeyExW(model, index, name, &nameChars, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS)
      continue;
    if (MatchInstance(model, name, path.driverKey, buffer, *size, &read)) {
      RegCloseKey(model);
      return read;
    }
  }
  RegCloseKey(model);
  TestSystemLog(5, L"Leaving CTestSystem::ReadEdidFromRegistry.\r\n");
  return false;
}
