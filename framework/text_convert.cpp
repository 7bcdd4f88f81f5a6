/*
 * Converts text unit by unit between narrow and wide strings without any code page, and parses a
 * leading decimal integer, clamping it to the int range.
 */
#include "framework/text_convert.h"

#include <climits>
#include <cstdint>

std::string NarrowLowBytes(const std::wstring& text) {
  std::string out(text.size(), '\0');
  for (size_t i = 0; i < text.size(); ++i) {
    // Only the low byte is kept, so U+0141 becomes 0x41.
    out[i] = static_cast<char>(static_cast<uint32_t>(text[i]) & 0xFFu);
  }
  return out;
}

std::wstring WidenBytes(const std::string& text) {
  std::wstring out(text.size(), L'\0');
  for (size_t i = 0; i < text.size(); ++i) {
    out[i] = static_cast<wchar_t>(static_cast<unsigned char>(text[i]));
  }
  return out;
}

int LeadingInt(const wchar_t* text) {
  if (text == nullptr) return 0;
  while (*text == L' ' || *text == L'\t') ++text;
  bool negative = false;
  if (*text == L'+' || *text == L'-') negative = *text++ == L'-';
  int64_t value = 0;
  for (; *text >= L'0' && *text <= L'9'; ++text) {
    value = value * 10 + (*text - L'0');
    // Stopping once the value passes INT_MAX + 1 keeps the int64_t from overflowing but still
    // admits "-2147483648". For example, "99999999999" stops at 9999999999 and clamps to INT_MAX.
    if (value > static_cast<int64_t>(INT_MAX) + 1) break;
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}
