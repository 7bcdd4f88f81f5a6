// The name of the shared monitor cache, which other processes open too.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t kCacheNameSize = 260;

// "<tag>_TestEnumerator_Caching", with "Global\" in front on Windows 2000 to Server 2003.
// The tag is read as at most four characters (it need not be terminated). Returns whether the
// "Global\" form was chosen.
bool FormatCacheMappingName(int32_t osCode, const char* tag, char* out, size_t outSize);
