// The monitor cache: one block of named shared memory with nine display slots and a trailer
// (layout in sdk/cache_layout.h). Other processes open the block by the same name; every
// process that creates the object clears it.
#pragma once

#include <windows.h>

#include <cstdint>

#include "sdk/cache/cache_name.h"
#include "sdk/waitable_object.h"

class CCaching : public CWaitableObject {
 public:
  // Creates or opens the mapping, maps it and zeroes the whole block.
  CCaching();
  ~CCaching() override;
  CCaching(const CCaching&) = delete;
  CCaching& operator=(const CCaching&) = delete;

  // Zeroes the nine slots and the display count of g_cache under its lock; the GPU count and
  // the valid flag stay. Always true.
  static bool ClearCache();

  // Decoders of the EDID held by slot `index` (0..8) of g_cache: the maker's name ("Legacy
  // Device" when the table does not list the code) and the PnP id, into 64 bytes at `out`.
  static constexpr int kParsedTextSize = 64;
  static bool parseManufactureFromEDID(int index, char* out);
  static bool parsePnPIDFromEDID(int index, char* out);

  // The mapped block, or null when mapping failed.
  uint8_t* View() const { return view_; }
  const char* MappingName() const { return name_; }
  bool Initialised() const { return initialised_ == 1; }

 private:
  void BuildSecurityAttributes();
  void CreateMapping();

  uint8_t* view_ = nullptr;
  int32_t initialised_ = 0;
  int32_t reserved_ = 0;
  HANDLE mapping_ = nullptr;
  char name_[kCacheNameSize] = {};
  SECURITY_ATTRIBUTES security_ = {};
  void* descriptor_ = nullptr;  // an initialised descriptor with a present, null DACL
};

// The process's one cache, created by the display system's initialisation.
extern CCaching* g_cache;

// Slot `index` (0..8) of g_cache's block; null for any other index, without g_cache or
// without a view. Callers treat null as "nothing cached".
uint8_t* CacheSlot(int index);
// The whole block (for the trailer), null when unmapped.
uint8_t* CacheBlock();
// Whether the block describes a finished enumeration (the trailer's valid flag).
bool CacheValid();
