/*
 * Builds the cache mapping name from the OS code and tag, and returns the Global-prefix choice
 * even when no output buffer is given.
 */
#include "sdk/cache/cache_name.h"

#include <cstdio>

#include "sdk/os_version.h"

bool FormatCacheMappingName(int32_t osCode, const char* tag, char* out, size_t outSize) {
  const bool global = IsWin2000ToServer2003(osCode);
  if (out == nullptr || outSize == 0) return global;
  std::snprintf(out, outSize,
                global ? "Global\\%.4s_TestEnumerator_Caching" : "%.4s_TestEnumerator_Caching",
                tag != nullptr ? tag : "");
  return global;
}
