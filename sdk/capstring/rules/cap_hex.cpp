/*
 * Hex-digit helpers for the capability-string walk; only upper-case letters count as digits, so
 * callers pass text through UpperHexLetter first.
 */
#include "sdk/capstring/rules/cap_hex.h"

namespace capstring {
namespace {

uint8_t Nibble(char c) {
  if (c >= '0' && c <= '9') return uint8_t(c - '0');
  if (c >= 'A' && c <= 'F') return uint8_t(c - 'A' + 10);
  return 0;
}

}  // namespace

// Example: ParseHexByte('3', '1') gives 3 + 16 * 1 = 0x13.
uint8_t ParseHexByte(char low, char high) { return uint8_t(Nibble(low) + 16 * Nibble(high)); }

char UpperHexLetter(char c) { return (c >= 'a' && c <= 'f') ? char(c - 'a' + 'A') : c; }

bool InDigitRange(char c) {
  const char upper = UpperHexLetter(c);
  // '0'..'F' is an ASCII span, so ':' through '@' also pass.
  return upper >= '0' && upper <= 'F';
}

}  // namespace capstring
