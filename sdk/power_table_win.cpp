/*
 * Keeps the per-panel power table in HKCU. Each setter reads the whole 11-byte value, changes one
 * or two bytes and writes all 11 back, so the bytes it does not touch keep their stored values.
 * The table pointer passes between the two setters through runtime string 4026, so
 * SetPowerTableEntry writes to the entry the last SetPowerTablePointer selected.
 */
#include <windows.h>

#include <cstring>

#include "sdk/power_table.h"
#include "sdk/runtime_strings.h"
#include "sdk/sdk_log.h"

namespace {

constexpr size_t kPathSize = 260;

// The HKCU path of the table from runtime string 4025, always terminated.
void TablePath(char (&path)[kPathSize + 1]) {
  std::memset(path, 0, sizeof(path));
  // Only kPathSize bytes are offered to a zeroed buffer that is one byte larger, so the path ends
  // in a NUL even when the string fills the space.
  GetRuntimeString(kWrapperPowerConsumptionRegPath, path, kPathSize);
}

// The stored table, or zeros when it cannot be read whole.
void ReadTable(const char* path, const char* name, uint8_t (&table)[kPowerTableSize]) {
  std::memset(table, 0, sizeof(table));
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
  DWORD size = sizeof(table);
  // A shorter stored value succeeds and leaves the remaining bytes zero. A longer one fails, and
  // the whole table is zeroed.
  if (RegQueryValueExA(key, name, nullptr, nullptr, table, &size) != ERROR_SUCCESS)
    std::memset(table, 0, sizeof(table));
  RegCloseKey(key);
}

// Writes the table back; the key is not created when it is missing.
void WriteTable(const char* path, const char* name, const uint8_t (&table)[kPowerTableSize]) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
  RegSetValueExA(key, name, 0, REG_BINARY, table, sizeof(table));
  RegCloseKey(key);
}

}  // namespace

int SetPowerTablePointer(const char* name, uint8_t high, uint8_t low) {
  if (name == nullptr) {
    SdkPrint("[SetPowerTablePointer] no panel name, nothing stored\n");
    return 1;
  }
  char path[kPathSize + 1];
  TablePath(path);
  uint8_t table[kPowerTableSize];
  ReadTable(path, name, table);
  table[0] = high;
  WriteTable(path, name, table);
  // A low byte of 0 stores an empty string. That later reads as pointer 0, which selects no entry.
  const char pointer[2] = {static_cast<char>(low), '\0'};
  SetRuntimeString(kWrapperPowerConsumptionTablePointer, pointer);
  return 1;
}

int SetPowerTableEntry(const char* name, uint8_t high, uint8_t low) {
  if (name == nullptr) {
    SdkPrint("[SetPowerTableEntry] no panel name, nothing stored\n");
    return 1;
  }
  char pointer[2] = {};
  GetRuntimeString(kWrapperPowerConsumptionTablePointer, pointer, sizeof(pointer));
  const int offset = PowerTableEntryOffset(static_cast<uint8_t>(pointer[0]));
  if (offset < 0) {
    SdkPrint("[SetPowerTableEntry] table pointer %d selects no entry, nothing stored\n",
             static_cast<uint8_t>(pointer[0]));
    return 1;
  }
  char path[kPathSize + 1];
  TablePath(path);
  uint8_t table[kPowerTableSize];
  ReadTable(path, name, table);
  table[offset] = high;
  table[offset + 1] = low;
  WriteTable(path, name, table);
  return 1;
}
