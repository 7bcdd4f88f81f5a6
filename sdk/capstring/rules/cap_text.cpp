/*
 * Prepares the bounded working copy that later parse steps search with C string functions. Each
 * step keeps bytes[length] at NUL and clears the bytes behind it. LoadText makes the copy,
 * CutBinBlock and BalanceParentheses reshape it, and FindKeyword and FieldValue locate keywords
 * and read their values.
 */
#include "sdk/capstring/rules/cap_text.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace capstring {
namespace {

// The count of the binary block from `start` up to the next '(', when it is all digits. A count
// beyond the text's length is held at the length: the cut cannot go further anyway.
std::optional<size_t> BinCount(const CapText& text, size_t start) {
  if (start >= text.length) return std::nullopt;
  // The count is everything between start and the next '(' anywhere later; a '(' right at start
  // means there are no digits.
  const char* open = std::strchr(text.bytes + start, '(');
  if (open == nullptr || open == text.bytes + start) return std::nullopt;
  size_t count = 0;
  for (const char* c = text.bytes + start; c < open; ++c) {
    if (*c < '0' || *c > '9') return std::nullopt;
    // Clamping at each digit keeps a long run of digits from overflowing; such a count ends as
    // text.length.
    count = std::min(count * 10 + size_t(*c - '0'), text.length);
  }
  return count;
}

}  // namespace

void LoadText(const char* text, size_t length, CapText* out) {
  size_t n = 0;
  // The limit leaves one byte for the NUL; a null text loads as empty.
  const size_t limit = text == nullptr ? 0 : std::min(length, kMaxTextLength);
  while (n < limit && text[n] != '\0') ++n;
  // Zeroing the whole buffer keeps the string searches from running into bytes of an earlier load.
  std::memset(out->bytes, 0, sizeof out->bytes);
  if (n > 0) std::memcpy(out->bytes, text, n);
  out->length = n;
}

void CutBinBlock(CapText* text) {
  const size_t position = FindKeyword(*text, "bin");
  if (position == text->length) return;
  const std::optional<size_t> count = BinCount(*text, position + 4);
  if (!count) return;
  // Example: "bin" at 10 with a count of 20 resumes at 10 + 20 + 10 = 40, clamped to the length.
  const size_t from = std::min(position + *count + 10, text->length);
  const size_t tail = std::min(kBinTailLimit, text->length - from);
  std::memmove(text->bytes + position, text->bytes + from, tail);
  text->length = position + tail;
  // Clearing past the new end stops later searches from finding the moved-from bytes.
  std::memset(text->bytes + text->length, 0, kTextBytes - text->length);
}

bool BalanceParentheses(CapText* text) {
  long balance = 0;
  for (size_t i = 0; i < text->length; ++i) {
    if (text->bytes[i] == '(') ++balance;
    if (text->bytes[i] == ')') --balance;
  }
  // Closers are appended only while room remains, so a full 1023-character text can stay
  // unbalanced.
  for (; balance > 0 && text->length < kMaxTextLength; --balance) {
    text->bytes[text->length++] = ')';
  }
  // Written even when nothing was appended, which keeps the NUL after the last character.
  text->bytes[text->length] = '\0';
  // Only a negative balance is reported; a positive one left over once the buffer is full is not.
  return balance < 0;
}

size_t FindKeyword(const CapText& text, const char* keyword) {
  const char* found = std::strstr(text.bytes, keyword);
  // A keyword that does not occur is reported as length, which callers compare against.
  return found == nullptr ? text.length : size_t(found - text.bytes);
}

std::string FieldValue(const CapText& text, size_t position, const char* keyword, size_t limit) {
  // Skips the keyword and one more character (the '('), clamped so a keyword at the very end gives
  // an empty value.
  const size_t start = std::min(position + std::strlen(keyword) + 1, text.length);
  const char* close = std::strchr(text.bytes + start, ')');
  const size_t end = close == nullptr ? text.length : size_t(close - text.bytes);
  return std::string(text.bytes + start, std::min(end - start, limit));
}

}  // namespace capstring
