// The per-panel power table: an 11-byte REG_BINARY value in HKCU named by the panel's PnP id,
// under the key path held by runtime string 4025. Byte 0 is the high byte of the last VCP
// 0xEF value; entries 1 to 5 (two bytes each, high byte first) hold VCP 0xF0 values, the
// entry chosen by the table pointer kept as the one character of runtime string 4026.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t kPowerTableSize = 11;

// Offset of entry `pointer` (1..5) in the table, or -1 for a pointer with no entry.
int PowerTableEntryOffset(uint8_t pointer);

// Stores `high` at byte 0 of the table and `low` as the table pointer. Always 1.
int SetPowerTablePointer(const char* name, uint8_t high, uint8_t low);
// Stores the two value bytes in the entry the table pointer selects; nothing when the
// pointer selects no entry. Always 1.
int SetPowerTableEntry(const char* name, uint8_t high, uint8_t low);
