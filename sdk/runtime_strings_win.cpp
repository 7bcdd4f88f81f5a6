/*
 * Reads and writes the SDK's runtime strings in the Windows registry. Each public call finds its
 * row in g_runtimeStrings by key. It then has SelectRuntimeKeyPath set the shared g_runtimeKeyPath
 * from that row and a caller path, and opens that key under the hive the row's code picks. Reads
 * by rows with the user-then-machine code fall back from HKCU to HKLM, and any read that finds
 * nothing copies the row's default text. Writes create the key when it is missing. Because
 * g_runtimeKeyPath is shared, SelectRuntimeKeyPath must run right before each open.
 */
#include <windows.h>

#include <cstring>

#include "sdk/runtime_strings.h"
#include "sdk/sdk_keys.h"
#include "sdk/sdk_log.h"

namespace {

constexpr const char kZephraPath[] = "Software\\Halvern Optics\\Zephra";

// Hive 1 lives in HKLM; every other code reads (first) and writes in HKCU.
HKEY RootFor(int32_t hive) {
  // Example: kRuntimeHiveMachine gives HKEY_LOCAL_MACHINE, while kRuntimeHiveUserThenMachine or
  // any other code gives HKEY_CURRENT_USER; only ReadRow adds the retry in HKLM.
  return hive == kRuntimeHiveMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

// Opens g_runtimeKeyPath under root and reads the value into buffer.
bool QueryValue(HKEY root, REGSAM access, const char* name, char* buffer, uint32_t size) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(root, g_runtimeKeyPath, 0, access, &key) != ERROR_SUCCESS) return false;
  // length carries the buffer size in and the stored byte count out; a value larger than size
  // makes the query fail with ERROR_MORE_DATA, so the caller falls back to the default.
  DWORD length = size;
  const LONG status =
      RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &length);
  RegCloseKey(key);
  return status == ERROR_SUCCESS;
}

void CopyDefault(const RuntimeStringRow& row, char* buffer, uint32_t size) {
  if (row.defaultText == nullptr) {
    std::memset(buffer, 0, size);
  } else {
    // strncpy pads the rest of the buffer with zeros when the default is shorter than size.
    std::strncpy(buffer, row.defaultText, size);
  }
}

// The read shared by GetRuntimeString and GetCurrDispRegPath.
int ReadRow(int rowIndex, const char* callerPath, REGSAM extraAccess, char* buffer, uint32_t size) {
  const RuntimeStringRow& row = g_runtimeStrings[rowIndex];
  SelectRuntimeKeyPath(rowIndex, callerPath);
  // Returns 1 when the value is found in the row's own hive; for a machine row this is the only
  // attempt.
  if (QueryValue(RootFor(row.hiveCode), KEY_QUERY_VALUE | extraAccess, row.valueName, buffer, size))
    return 1;
  if (row.hiveCode == kRuntimeHiveUserThenMachine) {
    HKEY machine = nullptr;
    // An HKLM key that cannot be opened still returns 1 with the default text, unlike a key that
    // opens but lacks the value, which returns 0 below.
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, g_runtimeKeyPath, 0, KEY_READ | extraAccess, &machine) !=
        ERROR_SUCCESS) {
      CopyDefault(row, buffer, size);
      return 1;
    }
    RegCloseKey(machine);
    if (QueryValue(HKEY_LOCAL_MACHINE, KEY_READ | extraAccess, row.valueName, buffer, size))
      return 1;
  }
  CopyDefault(row, buffer, size);
  // 0 tells the caller that the buffer holds only the default text, or zeros.
  return 0;
}

// Opens g_runtimeKeyPath for writing, creating it when it is missing.
LONG OpenForWrite(HKEY root, REGSAM extraAccess, HKEY* key) {
  if (RegOpenKeyExA(root, g_runtimeKeyPath, 0, KEY_WRITE | extraAccess, key) == ERROR_SUCCESS)
    return ERROR_SUCCESS;
  // With no extra access RegCreateKeyA is enough; a WOW64 view flag needs RegCreateKeyExA, which
  // takes the access mask.
  if (extraAccess == 0) return RegCreateKeyA(root, g_runtimeKeyPath, key);
  return RegCreateKeyExA(root, g_runtimeKeyPath, 0, nullptr, 0, KEY_WRITE | extraAccess, nullptr,
                         key, nullptr);
}

}  // namespace

int GetRuntimeString(int32_t key, char* buffer, uint32_t size) {
  const int row = FindRuntimeStringRow(key);
  if (row < 0 || buffer == nullptr || size == 0) return 0;
  // The caller path is g_clientRegistryKey, so each client reads its own set of runtime strings.
  return ReadRow(row, g_clientRegistryKey, 0, buffer, size);
}

int GetCurrDispRegPath(char* buffer) {
  const int row = FindRuntimeStringRow(kCurrDispRegPath);
  if (row < 0 || buffer == nullptr) return 0;
  // Reads under the fixed path constant in the 32-bit registry view; the buffer is taken to be
  // kCurrDispRegPathSize bytes.
  return ReadRow(row, kZephraPath, KEY_WOW64_32KEY, buffer, kCurrDispRegPathSize);
}

int32_t SetRuntimeString(int32_t key, const char* text) {
  if (text == nullptr) {
    SdkPrint("[SetRuntimeString] Invalid string passed\n");
    return ERROR_INVALID_PARAMETER;
  }
  const int rowIndex = FindRuntimeStringRow(key);
  if (rowIndex < 0) return ERROR_NOT_FOUND;
  const RuntimeStringRow& row = g_runtimeStrings[rowIndex];
  SelectRuntimeKeyPath(rowIndex, g_clientRegistryKey);
  HKEY handle = nullptr;
  const LONG opened = OpenForWrite(RootFor(row.hiveCode), 0, &handle);
  if (opened != ERROR_SUCCESS) return opened;
  const LONG status =
      RegSetValueExA(handle, row.valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                     static_cast<DWORD>(std::strlen(text) + 1));
  RegCloseKey(handle);
  return status;
}

int32_t SetReEnumCapString(uint32_t value, const char* path) {
  if (path == nullptr) return ERROR_INVALID_PARAMETER;
  const int rowIndex = FindRuntimeStringRow(kReEnumCapString);
  if (rowIndex < 0) return ERROR_NOT_FOUND;
  const RuntimeStringRow& row = g_runtimeStrings[rowIndex];
  SelectRuntimeKeyPath(rowIndex, path);
  HKEY handle = nullptr;
  const LONG opened = OpenForWrite(RootFor(row.hiveCode), KEY_WOW64_32KEY, &handle);
  if (opened != ERROR_SUCCESS) return opened;
  // The value is stored as a 4-byte REG_DWORD in the 32-bit view, under the path the caller gives.
  const DWORD data = value;
  const LONG status = RegSetValueExA(handle, row.valueName, 0, REG_DWORD,
                                     reinterpret_cast<const BYTE*>(&data), sizeof(data));
  RegCloseKey(handle);
  return status;
}
