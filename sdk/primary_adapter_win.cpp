/*
 * Finds the primary adapter by walking EnumDisplayDevicesA, then looks for its driver under the
 * display class root. Each class subkey is opened in turn and each of its instance keys is
 * examined. An instance whose upper-cased MatchingDeviceId occurs inside the upper-cased adapter
 * id supplies the DriverVersion. Each time an instance matches, the version is written to both the
 * caller's string and runtime string 4024. The walk over classes stops after the first class that
 * has a match.
 */
#include <cstring>
#include <vector>

#include "sdk/primary_adapter.h"
#include "sdk/registry_enum.h"
#include "sdk/runtime_strings.h"
#include "sdk/system_queries.h"
#include "sdk/system_utils.h"

namespace {

constexpr const char kClassRoot[] = "SYSTEM\\CurrentControlSet\\Control\\Class\\";
constexpr DWORD kValueBytes = 255;
// A system without a failing end to the adapter list is not believed beyond this.
constexpr DWORD kMaxAdapters = 256;

std::string BoundedText(const char* field, size_t size) {
  return std::string(field, strnlen(field, size));
}

// A string value of at most 255 bytes, cut at its first NUL.
bool ReadText(HKEY key, const char* name, std::string* text) {
  char buffer[kValueBytes + 1] = {};
  // Offering 255 bytes to a zeroed 256-byte buffer keeps a NUL after any value. The reported size
  // counts a stored terminator, which BoundedText then drops.
  DWORD size = kValueBytes;
  if (RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size) !=
      ERROR_SUCCESS)
    return false;
  *text = BoundedText(buffer, size < kValueBytes ? size : kValueBytes);
  return true;
}

std::vector<std::string> Subkeys(HKEY key) {
  std::vector<std::string> names;
  EnumRegistrySubkeys(key, names);
  return names;
}

// The driver version of one instance key when its matching id names the adapter.
bool InstanceVersion(HKEY instance, const std::string& adapterId, std::string* version) {
  std::vector<std::string> values;
  EnumRegistryValues(instance, values);
  for (const std::string& name : values) {
    if (name != "MatchingDeviceId") continue;
    std::string matching;
    if (!ReadText(instance, name.c_str(), &matching)) continue;
    StringToUpper(matching);
    // An empty id would be contained in every adapter's id.
    if (matching.empty() || adapterId.find(matching) == std::string::npos) continue;
    if (ReadText(instance, "DriverVersion", version)) return true;
  }
  return false;
}

// Examines every instance of one class; a later match replaces an earlier one.
bool ClassVersion(HKEY classRoot, const std::string& className, const std::string& adapterId,
                  std::string& version) {
  HKEY classKey = nullptr;
  if (RegOpenKeyExA(classRoot, className.c_str(), 0, KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE,
                    &classKey) != ERROR_SUCCESS)
    return false;
  bool found = false;
  for (const std::string& instanceName : Subkeys(classKey)) {
    HKEY instance = nullptr;
    if (RegOpenKeyExA(classKey, instanceName.c_str(), 0, KEY_QUERY_VALUE, &instance) !=
        ERROR_SUCCESS)
      continue;
    std::string text;
    if (InstanceVersion(instance, adapterId, &text)) {
      // Only a match changes the caller's string, because InstanceVersion reads into a local.
      version = text;
      SetRuntimeString(kWrapperDisplayDriverVersion, version.c_str());
      found = true;
    }
    RegCloseKey(instance);
  }
  RegCloseKey(classKey);
  return found;
}

}  // namespace

bool GetPrimaryDisplayDevice(DISPLAY_DEVICEA* device) {
  if (device == nullptr) return false;
  const SystemQueries& queries = SystemQueriesSeam().Current();
  device->cb = sizeof(DISPLAY_DEVICEA);
  for (DWORD index = 0; index < kMaxAdapters; ++index) {
    if (!queries.enumDisplayDevicesA(nullptr, index, device, 0)) return false;
    if (device->StateFlags & DISPLAY_DEVICE_PRIMARY_DEVICE) return device->DeviceID[0] != '\0';
  }
  return false;
}

bool GetDisplayDriverVersion(std::string& version) {
  if (!version.empty()) return false;
  DISPLAY_DEVICEA device = {};
  // The result is ignored. On failure the record holds the last adapter read, or zeros. An empty
  // adapter id matches no instance, because empty matching ids are skipped.
  GetPrimaryDisplayDevice(&device);
  std::string adapterId = BoundedText(device.DeviceID, sizeof(device.DeviceID));
  StringToUpper(adapterId);

  HKEY classRoot = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kClassRoot, 0, KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE,
                    &classRoot) != ERROR_SUCCESS)
    return false;
  bool found = false;
  for (const std::string& className : Subkeys(classRoot)) {
    if (ClassVersion(classRoot, className, adapterId, version)) {
      found = true;
      break;
    }
  }
  RegCloseKey(classRoot);
  return found;
}
