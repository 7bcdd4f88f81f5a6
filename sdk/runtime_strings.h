// Runtime strings: named settings and state values of the product family kept in the
// registry, read and written by numeric key through a fixed table.
#pragma once

#include <cstddef>
#include <cstdint>

struct RuntimeStringRow {
  int32_t key;
  char valueName[56];       // registry value name
  const char* defaultText;  // returned when the value cannot be read; null: none
  int32_t subkeyCode;       // which path (SelectRuntimeKeyPath)
  int32_t hiveCode;         // 1 HKLM, 2 HKCU, 3 HKCU with HKLM as read fallback
};

// Keys this system uses.
enum : int32_t {
  kReEnumCapString = 3257,
  kCurrDispRegPath = 3258,
  kWrapperDisplayDriverVersion = 4024,
  kWrapperPowerConsumptionRegPath = 4025,
  kWrapperPowerConsumptionTablePointer = 4026,
  kRuntimeStringEnd = 0xBABE,  // key of the table's last row
};

enum : int32_t {
  kRuntimeHiveMachine = 1,
  kRuntimeHiveUser = 2,
  kRuntimeHiveUserThenMachine = 3,
};

extern const RuntimeStringRow g_runtimeStrings[];
extern const size_t g_runtimeStringCount;  // the end row included

// Index of the first row with `key` (the end row included), or -1.
int FindRuntimeStringRow(int32_t key);

constexpr size_t kRuntimeKeyPathSize = 260;
// The registry path of the last runtime-string access; each access overwrites it.
extern char g_runtimeKeyPath[kRuntimeKeyPathSize];

// Sets g_runtimeKeyPath for the row's subkey code: 7 takes `callerPath`, 8 to 10 the RPC
// paths, 5 keeps the buffer. 1 when the path was set or kept by code 5, 0 otherwise (also
// for a row index outside the table or a missing caller path).
int SelectRuntimeKeyPath(int rowIndex, const char* callerPath);

// The registry side (runtime_strings_win.cpp).

// Reads the value of `key` into buffer (at most size bytes, not necessarily terminated).
// 1 read (or the default after an unopenable fallback key), 0 default or not found; a key
// missing from the table leaves the buffer untouched.
int GetRuntimeString(int32_t key, char* buffer, uint32_t size);

constexpr uint32_t kCurrDispRegPathSize = 500;
// Runtime string 3258 under "Software\Halvern Optics\Zephra" in the 32-bit registry view;
// the buffer holds kCurrDispRegPathSize bytes.
int GetCurrDispRegPath(char* buffer);

// Writes `text` as REG_SZ, creating the key. 0 on success, else a Windows error code
// (ERROR_INVALID_PARAMETER without text, ERROR_NOT_FOUND for a key not in the table).
int32_t SetRuntimeString(int32_t key, const char* text);

// Writes runtime string 3257 as REG_DWORD under `path` in the 32-bit registry view.
// 0 on success, else a Windows error code.
int32_t SetReEnumCapString(uint32_t value, const char* path);
