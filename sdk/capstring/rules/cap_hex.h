// The hexadecimal digits of a capability string.
#pragma once

#include <cstdint>

namespace capstring {

// The value of two digit characters, the low-nibble one first: '0'-'9' and 'A'-'F' give 0-15,
// any other character (lower case and NUL among them) 0; the result is low + 16 * high.
uint8_t ParseHexByte(char low, char high);

// 'a'-'f' as 'A'-'F', every other character unchanged: the walk reads digits in either case.
char UpperHexLetter(char c);

// Whether c (after UpperHexLetter) lies in '0'..'F', the range the walk takes for a digit.
bool InDigitRange(char c);

}  // namespace capstring
