/*
 * Reads and writes the capability part of a shared cache slot at the offsets cache_layout gives.
 * Text is stored through CutText, so the length StoreText writes is the stored text's length plus
 * 1. Reads go through the bounded cache helpers, because another process may have written the
 * slot.
 */
#include "sdk/capstring/cap_slot.h"

#include <cstring>

#include "sdk/cache/cache_fields.h"
#include "sdk/cache/cache_layout.h"

namespace cap_slot {

namespace layout = cache_layout;

static_assert(kMaxTextLength + 1 == layout::kCapTextSize, "the text and its NUL fill the field");

std::string CutText(const char* text, size_t length) {
  if (text == nullptr) return std::string();
  const size_t room = length < kMaxTextLength ? length : kMaxTextLength;
  // memchr looks only within `room`, so a text without a NUL is never read past the cap. "ab\0cd"
  // with length 5 gives "ab", and 2000 bytes without a NUL give 1023.
  const void* nul = std::memchr(text, '\0', room);
  const size_t n =
      nul != nullptr ? static_cast<size_t>(static_cast<const char*>(nul) - text) : room;
  return std::string(text, n);
}

std::string BlankControlBytes(std::string text) {
  for (char& c : text) {
    const unsigned char byte = static_cast<unsigned char>(c);
    // Tab, CR and LF count as control bytes too; 0x7F stays as it is.
    if (byte < 0x20 || byte >= 0x80) c = ' ';
  }
  return text;
}

void StoreText(uint8_t* slot, const std::string& text) {
  const std::string cut = CutText(text.data(), text.size());
  // Zeroing first leaves no bytes of a longer earlier text behind and puts the NUL right after the
  // new one.
  std::memset(slot + layout::kCapText, 0, layout::kCapTextSize);
  std::memcpy(slot + layout::kCapText, cut.data(), cut.size());
  WriteCacheInt32(slot, layout::kCapLength, static_cast<int32_t>(cut.size() + 1));
  // The read mark goes on only after the text and its length are in place.
  SetRead(slot, true);
}

int32_t StoredLength(const uint8_t* slot) {
  return ReadCacheBounded(slot, layout::kCapLength, static_cast<int32_t>(layout::kCapTextSize));
}

std::string Text(const uint8_t* slot) {
  return ReadCacheText(slot, layout::kCapText, layout::kCapTextSize);
}

bool IsRead(const uint8_t* slot) { return slot[layout::kCapRead] != 0; }
bool IsParsed(const uint8_t* slot) { return slot[layout::kCapParsed] != 0; }
void SetRead(uint8_t* slot, bool read) { slot[layout::kCapRead] = read ? 1 : 0; }
void SetParsed(uint8_t* slot, bool parsed) { slot[layout::kCapParsed] = parsed ? 1 : 0; }

int32_t ParseAttempts(const uint8_t* slot) {
  return ReadCacheInt32(slot, layout::kCapParseAttempts);
}
void SetParseAttempts(uint8_t* slot, int32_t attempts) {
  WriteCacheInt32(slot, layout::kCapParseAttempts, attempts);
}

int32_t RereadRequested(const uint8_t* slot) {
  return ReadCacheInt32(slot, layout::kCapRereadRequested);
}
void SetRereadRequested(uint8_t* slot, int32_t value) {
  WriteCacheInt32(slot, layout::kCapRereadRequested, value);
}

}  // namespace cap_slot
