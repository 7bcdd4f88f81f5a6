// The code-00 flags of the cache slots: 1 when the last parse of the slot's string met VCP code
// 00 without a value list. A flag belongs to the slot, not to the capability-string object that
// parsed it (display-information code 116 parses with an object of its own), and is kept in the
// process, since the shared slot has no field for it.
//
// The table has a lock of its own, because two objects may parse and ask at once: each read and
// each write goes through the two functions below, which hold that lock only around the one
// access and take no other lock meanwhile, so it can be taken under any other lock.
#pragma once

#include <array>
#include <cstdint>

#include "sdk/cache/cache_layout.h"

using CapCodeZeroTable = std::array<int32_t, cache_layout::kSlotCount>;
extern CapCodeZeroTable g_capCodeZeroSeen;

// Slot `slot`'s flag; 0 for a slot outside the table.
int32_t ReadCapCodeZero(int slot);
// Sets slot `slot`'s flag to `seen`; false (and nothing written) for a slot outside the table.
bool WriteCapCodeZero(int slot, int32_t seen);
