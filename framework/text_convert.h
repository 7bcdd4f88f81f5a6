// Character-by-character conversion between the application's narrow and wide texts, and the
// leading-integer parse of a text.
#pragma once

#include <string>

// Each 16-bit unit becomes its low byte.
std::string NarrowLowBytes(const std::wstring& text);
// Each byte becomes one unit of the same value (0..255).
std::wstring WidenBytes(const std::string& text);

// The decimal integer at the start of `text` (after blanks, with an optional sign), 0 when
// there is none; a value beyond the int range is clamped to it. `text` may be null.
int LeadingInt(const wchar_t* text);
