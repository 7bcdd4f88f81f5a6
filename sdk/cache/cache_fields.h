// Bounded reads and writes of the fields of the shared monitor cache. Any process may write
// the block, so nothing read back is trusted: texts stop at their field's end, stored counts
// and lengths are clamped, and a null block reads as empty.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

int32_t ReadCacheInt32(const uint8_t* base, size_t offset);
void WriteCacheInt32(uint8_t* base, size_t offset, int32_t value);

// A stored count or length, clamped to 0..limit.
int32_t ReadCacheBounded(const uint8_t* base, size_t offset, int32_t limit);

// The text of a field of `fieldSize` bytes, up to its first NUL or the field's end.
std::string ReadCacheText(const uint8_t* base, size_t offset, size_t fieldSize);
// The same into a caller's buffer, always terminated; returns the number of characters copied.
size_t ReadCacheText(const uint8_t* base, size_t offset, size_t fieldSize, char* out,
                     size_t outSize);

// Stores `text` into a field, cut to fieldSize - 1 characters; the rest of the field is zeroed.
void WriteCacheText(uint8_t* base, size_t offset, size_t fieldSize, const char* text);
