// The table of monitor makers by their three-letter PnP code, as the SDK ships it: fixed rows of
// a NUL-terminated code and a NUL-terminated name, ended by an empty row.
#pragma once

#include <cstddef>

struct ManufacturerRow {
  char code[4];
  char name[20];
};
static_assert(sizeof(ManufacturerRow) == 24, "a row is 24 bytes");

constexpr size_t kManufacturerRowCount = 111;
extern const ManufacturerRow kManufacturerTable[kManufacturerRowCount];

// The name of the first row whose code equals `code` exactly (case-sensitive); null when none
// does. The empty last row ends the search and never matches.
const char* FindManufacturerName(const char* code);
