// The capability block of a monitor-cache slot: the stored text with its length and the read,
// parsed, attempt and re-read marks. Any process may write the block, so what is read back is
// bounded: a stored length lies within the text field, a text ends within it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace cap_slot {

// The text field holds at most this many characters and their NUL.
constexpr size_t kMaxTextLength = 1023;

// `text` up to its first NUL, and at most kMaxTextLength characters of it.
std::string CutText(const char* text, size_t length);
// Every byte below 0x20 and every byte from 0x80 on becomes a blank.
std::string BlankControlBytes(std::string text);

// Stores the text (cut as CutText does) with its NUL, the rest of the field zeroed; the stored
// length is its length plus 1 and the read mark is set.
void StoreText(uint8_t* slot, const std::string& text);
// The stored length (text length plus 1), within 0..1024.
int32_t StoredLength(const uint8_t* slot);
// The stored text, up to its first NUL within the field.
std::string Text(const uint8_t* slot);

bool IsRead(const uint8_t* slot);
bool IsParsed(const uint8_t* slot);
void SetRead(uint8_t* slot, bool read);
void SetParsed(uint8_t* slot, bool parsed);
int32_t ParseAttempts(const uint8_t* slot);
void SetParseAttempts(uint8_t* slot, int32_t attempts);
int32_t RereadRequested(const uint8_t* slot);
void SetRereadRequested(uint8_t* slot, int32_t value);

}  // namespace cap_slot
