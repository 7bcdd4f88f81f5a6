/*
 * Field accessors for the shared cache block, located by a base pointer plus a byte offset. Reads
 * of a null block give 0 or empty text, and writes to a null block do nothing.
 */
#include "sdk/cache/cache_fields.h"

#include <cstring>

namespace {

// Gives the index of the first NUL, or fieldSize when there is none, so a read never passes the
// field's end.
size_t FieldTextLength(const uint8_t* field, size_t fieldSize) {
  const void* nul = std::memchr(field, 0, fieldSize);
  return nul != nullptr ? static_cast<size_t>(static_cast<const uint8_t*>(nul) - field) : fieldSize;
}

}  // namespace

int32_t ReadCacheInt32(const uint8_t* base, size_t offset) {
  if (base == nullptr) return 0;
  int32_t value;
  // memcpy allows offsets that are not 4-byte aligned.
  std::memcpy(&value, base + offset, sizeof(value));
  return value;
}

void WriteCacheInt32(uint8_t* base, size_t offset, int32_t value) {
  if (base == nullptr) return;
  std::memcpy(base + offset, &value, sizeof(value));
}

// For example, -5 reads as 0, and 700 with limit 512 reads as 512.
int32_t ReadCacheBounded(const uint8_t* base, size_t offset, int32_t limit) {
  const int32_t value = ReadCacheInt32(base, offset);
  if (value < 0) return 0;
  return value > limit ? limit : value;
}

std::string ReadCacheText(const uint8_t* base, size_t offset, size_t fieldSize) {
  if (base == nullptr) return std::string();
  const uint8_t* field = base + offset;
  return std::string(reinterpret_cast<const char*>(field), FieldTextLength(field, fieldSize));
}

// With outSize 0 nothing is written. For example, a 50-byte field without a NUL read into 20 bytes
// gives 19 characters.
size_t ReadCacheText(const uint8_t* base, size_t offset, size_t fieldSize, char* out,
                     size_t outSize) {
  if (out == nullptr || outSize == 0) return 0;
  out[0] = '\0';
  if (base == nullptr) return 0;
  const uint8_t* field = base + offset;
  size_t length = FieldTextLength(field, fieldSize);
  if (length > outSize - 1) length = outSize - 1;
  std::memcpy(out, field, length);
  out[length] = '\0';
  return length;
}

// Zeroing first means a null text leaves the field empty and the last byte always stays NUL.
void WriteCacheText(uint8_t* base, size_t offset, size_t fieldSize, const char* text) {
  if (base == nullptr || fieldSize == 0) return;
  uint8_t* field = base + offset;
  std::memset(field, 0, fieldSize);
  if (text == nullptr) return;
  size_t length = std::strlen(text);
  if (length > fieldSize - 1) length = fieldSize - 1;
  std::memcpy(field, text, length);
}
