/*
 * Loads the AMD Display Library into the shared table and gives the library an allocator whose
 * blocks carry their own size. LoadADL picks the native or WOW64 file name from the seam's current
 * names, loads that file from the system folder and resolves every entry by its name. A load
 * failure is logged with the system's message text. AdlMalloc stores the requested byte count in a
 * header in front of each block. AdlRecordsIn and AdlBoundedCount read that header to cap a record
 * count the library reports, and AdlFree steps back over the header before freeing.
 */
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "backends/amd/adl_loader.h"
#include "sdk/os_version.h"
#include "sdk/sdk_log.h"
#include "sdk/system_library.h"

AdlTable g_adlTable;

Seam<AdlLibraryNames>& AdlLibraryNamesSeam() {
  static Seam<AdlLibraryNames> seam;
  return seam;
}

namespace {

void LogLoadFailure() {
  const DWORD error = GetLastError();
  char* text = nullptr;
  // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and writes its address into
  // `text`, hence the pointer-to-pointer cast and the LocalFree; when no text is found the line is
  // printed with an empty reason.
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
  table->module = LoadSystemLibrary(wow64 ? names.wow64 : names.native);
  if (table->module == nullptr) {
    LogLoadFailure();
    return false;
  }
  // A name the library lacks leaves its slot null, and Get hands that back as null, so every
  // caller checks the function before calling it.
  for (size_t i = 0; i < adl::kEntryCount; ++i) {
    table->entries[i] = reinterpret_cast<void*>(GetProcAddress(table->module, adl::kEntryNames[i]));
  }
  return true;
}

namespace {

// The size of a block, kept in front of it with the alignment malloc gives.
constexpr size_t kBlockHeader = alignof(std::max_align_t) > sizeof(size_t)
                                    ? alignof(std::max_align_t)
                                    : sizeof(size_t);

unsigned char* HeaderOf(const void* block) {
  return static_cast<unsigned char*>(const_cast<void*>(block)) - kBlockHeader;
}

}  // namespace

void* JX_ADL_CALLBACK AdlMalloc(int size) {
  if (size <= 0) return nullptr;
  // The header is the larger of max_align_t's alignment and sizeof(size_t), so the pointer handed
  // out keeps malloc's alignment; with 16-byte alignment, a request of 40 allocates 56 bytes and
  // returns header + 16.
  auto* header = static_cast<unsigned char*>(std::malloc(kBlockHeader + static_cast<size_t>(size)));
  if (header == nullptr) return nullptr;
  const size_t bytes = static_cast<size_t>(size);
  std::memcpy(header, &bytes, sizeof(bytes));
  return header + kBlockHeader;
}

int AdlFree(void** holder) {
  if (holder == nullptr || *holder == nullptr) return 0;
  std::free(HeaderOf(*holder));
  *holder = nullptr;
  return 0;
}

size_t AdlRecordsIn(const void* block, size_t recordSize) {
  if (block == nullptr || recordSize == 0) return 0;
  size_t bytes = 0;
  std::memcpy(&bytes, HeaderOf(block), sizeof(bytes));
  // Only whole records count: a 100-byte block of 24-byte records gives 4.
  return bytes / recordSize;
}

int32_t AdlBoundedCount(const char* where, int32_t reported, const void* block, size_t recordSize) {
  if (reported <= 0) return 0;
  const size_t held = AdlRecordsIn(block, recordSize);
  // A count of 10 against a block holding 4 gives 4 and one log line; a null block holds 0, so any
  // positive count becomes 0.
  if (static_cast<size_t>(reported) <= held) return reported;
  SdkPrint("[%s] the library reported %d records in a block of %u; only those are read\n", where,
           static_cast<int>(reported), static_cast<unsigned>(held));
  return static_cast<int32_t>(held);
}
