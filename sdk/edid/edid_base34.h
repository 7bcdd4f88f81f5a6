// One digit of the base-34 alphabet that serial numbers use: 0-9, then A-Z without I and O.
#pragma once

constexpr int kBase34DigitSize = 4;

// Writes the digit for `number` (0..33) and a terminator into `out` (4 bytes); any other
// number writes "0".
void Base34Digit(char* out, int number);
