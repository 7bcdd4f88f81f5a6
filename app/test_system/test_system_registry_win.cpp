// The results under the application key: "Meter", "ExitCode" and "ExitCodeString", and their
// reset at the start of a run.
#include <windows.h>

#include "app/app_state_win.h"
#include "app/meters/sensor_win.h"
#include "app/test_system/test_system_log_win.h"
#include "app/test_system/test_system_win.h"

namespace {

// Holds g_lock for one registry write.
class AppLockHolder {
 public:
  // Scoped hold on g_lock: the lock is released on every exit from the enclosing scope.
  AppLockHolder() { EnterCriticalSection(&g_lock); }
  ~AppLockHolder() { LeaveCriticalSection(&g_lock); }
  AppLockHolder(const AppLockHolder&) = delete;
  AppLockHolder& operator=(const AppLockHolder&) = delete;
};

// The application key, opened (never created); null when it does not open.
HKEY OpenAppKey(const AppKeyName& key) {
  HKEY handle = nullptr;
  // The key is opened under HKEY_CURRENT_USER with full access; when it is missing, the value is
  // dropped after one log line.
  if (RegOpenKeyExW(HKEY_CURRENT_USER, key.Path().c_str(), 0, KEY_ALL_ACCESS, &handle) ==
      ERROR_SUCCESS)
    return handle;
  TestSystemLog(0, L"CTestSystem. The application key does not open.\r\n");
  return nullptr;
}

// Opens the key, writes one value and closes the key.
void WriteValue(const AppKeyName& key, const wchar_t* name, DWORD type, const void* data,
                DWORD size) {
  HKEY handle = OpenAppKey(key);
  if (handle == nullptr) return;
  if (RegSetValueExW(handle, name, 0, type, static_cast<const BYTE*>(data), size) !=
      ERROR_SUCCESS) {
    TestSystemLog(0, L"CTestSystem::AddRegistryValue. A value could not be written.\r\n");
  }
  RegCloseKey(handle);
}

// Opens the key, removes one value (an absent one is fine) and closes the key.
void DeleteValue(const AppKeyName& key, const wchar_t* name) {
  HKEY handle = OpenAppKey(key);
  if (handle == nullptr) return;
  const LONG status = RegDeleteValueW(handle, name);
  // A value that was never written counts as removed.
  if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) {
    TestSystemLog(0, L"CTestSystem::StartRunResults. A value could not be removed.\r\n");
  }
  RegCloseKey(handle);
}

void WriteMeter(const AppKeyName& key) {
  // Uses the first sensor in g_sensors order; with no sensor, or a null one, nothing is written
  // and g_meterType keeps its value.
  if (g_sensors.empty() || !g_sensors.begin()->second) return;
  g_meterType = g_sensors.begin()->second->GetMeterType();
  // g_meterType is updated before the write, even if the key then fails to open.
  const DWORD type = static_cast<DWORD>(g_meterType);
  WriteValue(key, L"Meter", REG_DWORD, &type, sizeof type);
}

void WriteExitCode(const AppKeyName& key, int exitCode) {
  // A negative code wraps; for example, -1 is stored as 0xFFFFFFFF.
  const DWORD code = static_cast<DWORD>(exitCode);
  WriteValue(key, L"ExitCode", REG_DWORD, &code, sizeof code);
}

void WriteExitCodeString(const AppKeyName& key) {
  // The size counts the terminator and is given in bytes: a 2-character string gives (2 + 1) * 2 =
  // 6.
  const DWORD bytes = static_cast<DWORD>((g_exitCodeString.size() + 1) * sizeof(wchar_t));
  WriteValue(key, L"ExitCodeString", REG_SZ, g_exitCodeString.c_str(), bytes);
}

}  // namespace

int CTestSystem::AddRegistryValue(const std::wstring& name) {
  return AddRegistryValueTo(DefaultAppKey(), name);
}

int CTestSystem::AddRegistryValueTo(const AppKeyName& key, const std::wstring& name) {
  TestSystemLog(5, L"Entering CTestSystem::AddRegistryValue.\r\n");
  {
    AppLockHolder lock;
    // Any other name writes nothing and still returns 0.
    if (name == L"Meter") {
      WriteMeter(key);
    } else if (name == L"ExitCode") {
      WriteExitCode(key, g_exitCode);
    } else if (name == L"ExitCodeString") {
      WriteExitCodeString(key);
    }
  }
  TestSystemLog(5, L"Leaving CTestSystem::AddRegistryValue.\r\n");
  return 0;
}

int CTestSystem::StartRunResults(int exitCode) {
  return StartRunResultsAt(DefaultAppKey(), exitCode);
}

int CTestSystem::StartRunResultsAt(const AppKeyName& key, int exitCode) {
  TestSystemLog(5, L"Entering CTestSystem::StartRunResults.\r\n");
  {
    // Both steps run under a single hold of g_lock, so no AddRegistryValueTo call can write
    // between setting the code and removing the old string.
    AppLockHolder lock;
    WriteExitCode(key, exitCode);
    DeleteValue(key, L"ExitCodeString");
  }
  TestSystemLog(5, L"Leaving CTestSystem::StartRunResults.\r\n");
  return 0;
}
