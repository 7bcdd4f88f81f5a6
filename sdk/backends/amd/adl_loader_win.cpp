/*
 * Loads the ADL library on Windows and fills an AdlTable with its entry points. The library name
 * comes from the current AdlLibraryNames seam: the WOW64 name under WOW64, otherwise the native
 * one. The file also supplies the allocation callbacks.
 */
#include <cstdlib>

#include "sdk/backends/amd/adl_loader.h"
#include "sdk/os_version.h"
#include "sdk/sdk_log.h"

AdlTable g_adlTable;

// A function-local static, so the seam exists on its first use.
Seam<AdlLibraryNames>& AdlLibraryNamesSeam() {
  static Seam<AdlLibraryNames> seam;
  return seam;
}

namespace {

// FormatMessageA allocates the reason text, which is released with LocalFree; with no text the
// reason prints empty.
void LogLoadFailure() {
  const DWORD error = GetLastError();
  char* text = nullptr;
  FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<char*>(&text), 0,
      nullptr);
  SdkPrint("Unable to load atiadlxx.dll! Reason: %s\n", text != nullptr ? text : "");
  if (text != nullptr) LocalFree(text);
}

}  // namespace

bool LoadADL(AdlTable* table) {
  const bool wow64 = IsWow64();
  if (table == nullptr) return false;
  const AdlLibraryNames& names = AdlLibraryNamesSeam().Current();
  table->module = LoadLibraryA(wow64 ? names.wow64 : names.native);
  if (table->module == nullptr) {
    LogLoadFailure();
    return false;
  }
  // Each of the adl::kEntryCount names is resolved; a missing entry point is stored as null and
  // the load still returns true.
  for (size_t i = 0; i < adl::kEntryCount; ++i) {
    table->entries[i] = reinterpret_cast<void*>(GetProcAddress(table->module, adl::kEntryNames[i]));
  }
  return true;
}

void* JX_ADL_CALLBACK AdlMalloc(int size) {
  return size > 0 ? std::malloc(static_cast<size_t>(size)) : nullptr;
}

// Clears the caller's pointer after freeing, so a repeated call does nothing; the result is always
// 0.
int AdlFree(void** holder) {
  if (holder == nullptr || *holder == nullptr) return 0;
  std::free(*holder);
  *holder = nullptr;
  return 0;
}
