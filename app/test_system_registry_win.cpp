// The results under the application key: "Meter", "ExitCode" and "ExitCodeString".
#include <windows.h>

#include "app/app_state_win.h"
#include "app/sensor_win.h"
#include "app/test_system_log_win.h"
#include "app/test_system_win.h"

namespace {

// Holds g_lock for one registry write.
class AppLockHolder {
 public:
  // Entering in the constructor and leaving in the destructor releases g_lock on every way out of
  // the guarded block; copying is deleted so a copy can never leave the section a second time.
  AppLockHolder() { EnterCriticalSection(&g_lock); }
  ~AppLockHolder() { LeaveCriticalSection(&g_lock); }
  AppLockHolder(const AppLockHolder&) = delete;
  AppLockHolder& operator=(const AppLockHolder&) = delete;
};

// Opens the key (never creating it), writes one value and closes the key.
void WriteValue(const AppKeyName& key, const wchar_t* name, DWORD type, const void* data, DWORD size) {
  HKEY handle = nullptr;
  // The key under HKEY_CURRENT_USER must already exist; when it doesn't, the value is dropped with
  // a log line.
  if (RegOpenKeyExW(HKEY_CURRENT_USER, key.Path().c_str(), 0, KEY_ALL_ACCESS, &handle) != ERROR_SUCCESS) {
    TestSystemLog(0, L"CTestSystem::AddRegistryValue. The application key does not open.\r\n");
    return;
  }
  if (RegSetValueExW(handle, name, 0, type, static_cast<const BYTE*>(data), size) != ERROR_SUCCESS) {
    TestSystemLog(0, L"CTestSystem::AddRegistryValue. A value could not be written.\r\n");
  }
  RegCloseKey(handle);
}

void WriteMeter(const AppKeyName& key) {
  // No sensor, or a null first sensor, writes nothing and leaves g_meterType as it was; otherwise
  // the first entry of g_sensors decides the meter type.
  if (g_sensors.empty() || !g_sensors.begin()->second) return;
  g_meterType = g_sensors.begin()->second->GetMeterType();
  const DWORD type = static_cast<DWORD>(g_meterType);
  WriteValue(key, L"Meter", REG_DWORD, &type, sizeof type);
}

void WriteExitCode(const AppKeyName& key) {
  const DWORD code = static_cast<DWORD>(g_exitCode);
  WriteValue(key, L"ExitCode", REG_DWORD, &code, sizeof code);
}

void WriteExitCodeString(const AppKeyName& key) {
  // REG_SZ sizes are in bytes and count the terminating null: a 5-character string gives (5 + 1) *
  // 2 = 12 bytes.
  const DWORD bytes = static_cast<DWORD>((g_exitCodeString.size() + 1) * sizeof(wchar_t));
  WriteValue(key, L"ExitCodeString", REG_SZ, g_exitCodeString.c_str(), bytes);
}

}  // namespace

int CTestSystem::AddRegistryValue(const std::wstring& name) { return AddRegistryValueTo(DefaultAppKey(), name); }

int CTestSystem::AddRegistryValueTo(const AppKeyName& key, const std::wstring& name) {
  TestSystemLog(5, L"Entering CTestSystem::AddRegistryValue.\r\n");
  {
    // The lock covers only the write, not the log lines; a name other than the three writes
    // nothing.
    AppLockHolder lock;
    if (name == L"Meter") {
      WriteMeter(key);
    } else if (name == L"ExitCode") {
      WriteExitCode(key);
    } else if (name == L"ExitCodeString") {
      WriteExitCodeString(key);
    }
  }
  TestSystemLog(5, L"Leaving CTestSystem::AddRegistryValue.\r\n");
  // 0 whatever happened: a failed open or write shows only in the log.
  return 0;
}
