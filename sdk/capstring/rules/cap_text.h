// The working copy of a capability string and the steps that prepare it for the fields and the
// VCP walk. Every step keeps the text within its buffer: at most kTextBytes - 1 characters and a
// NUL after them.
#pragma once

#include <cstddef>
#include <string>

namespace capstring {

constexpr size_t kTextBytes = 1024;  // the slot's text field; a text has at most 1023 characters
constexpr size_t kMaxTextLength = kTextBytes - 1;
constexpr size_t kBinTailLimit = 512;  // what the cut keeps of the text behind the binary block

struct CapText {
  char bytes[kTextBytes] = {};
  size_t length = 0;  // bytes[length] is NUL
};

// The first `length` bytes of `text` up to its first NUL, at most kMaxTextLength of them (none
// of a null `text`).
void LoadText(const char* text, size_t length, CapText* out);

// The binary block: the decimal count n between 4 characters after "bin" and the next '('.
// With such a count the text becomes the part before "bin" and at most kBinTailLimit characters
// from n + 10 characters after "bin" on (none when that lies past the end). A count that is
// missing, not all digits (a minus sign included) or not closed by '(' leaves the text as it is.
void CutBinBlock(CapText* text);

// '(' minus ')' over the text. A positive balance is completed with as many ')' as the buffer
// holds; the result says whether the balance was negative (an open parenthesis is missing).
bool BalanceParentheses(CapText* text);

// The first position of `keyword`, or length when it does not occur.
size_t FindKeyword(const CapText& text, const char* keyword);

// The value of the keyword found at `position`: from one character after its end (the '('
// skipped) up to the next ')' or the end, at most `limit` characters of it.
std::string FieldValue(const CapText& text, size_t position, const char* keyword, size_t limit);

}  // namespace capstring
