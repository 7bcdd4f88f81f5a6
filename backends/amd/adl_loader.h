// The AMD back-end's door to the AMD Display Library: one process-wide table of its entries,
// filled at run time by LoadADL from the library that suits the process (a 32-bit process on
// 64-bit Windows loads its own name), the allocation callback through which the library hands
// back its arrays, and the release of such an array.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "platform/adl/adl_interface.h"
#include "sdk/seam.h"

struct AdlTable {
  HMODULE module = nullptr;
  void* entries[adl::kEntryCount] = {};

  // The entry as function type F; null while no library is loaded or when it lacks the entry.
  template <class F>
  F Get(adl::Entry entry) const {
    if (module == nullptr) return nullptr;
    return reinterpret_cast<F>(entries[entry]);
  }
};

// The table the three AMD back-end classes share.
extern AdlTable g_adlTable;

// Loads the library from the system folder only (sdk/system_library.h) and resolves every entry
// by name (null for a name it lacks). False, with the system's text for the error in the SDK
// log, when `table` is null or the library cannot be loaded.
bool LoadADL(AdlTable* table);

// The library's allocation callback: malloc, with the size kept in front of the block so that
// a count the library reports can be held against what it allocated.
void* JX_ADL_CALLBACK AdlMalloc(int size);
// Frees an array the library returned and clears the holder; free's result, 0 when the
// holder held nothing.
int AdlFree(void** holder);
// How many whole records of `recordSize` bytes the block AdlMalloc gave holds (0 for null).
size_t AdlRecordsIn(const void* block, size_t recordSize);
// `reported` records, at most as many as the block holds; a count beyond it is logged at `where`.
int32_t AdlBoundedCount(const char* where, int32_t reported, const void* block, size_t recordSize);

// The file names LoadADL chooses between, looked for in the system folder; tests replace them
// with other names there or with the absolute path of another build.
struct AdlLibraryNames {
  const char* native = adl::kDllName;
  const char* wow64 = adl::kWow64DllName;
};
Seam<AdlLibraryNames>& AdlLibraryNamesSeam();
