// The decryption stand-in's transform: ROT47 over the printable ASCII range '!'..'~'. It is its
// own inverse, never produces a NUL and leaves every other byte alone, so the meter stand-in can
// "encrypt" a known text and check what came back.
#pragma once

#include <cstddef>

inline char Rot47(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  if (u < 33 || u > 126) return c;
  return static_cast<char>(33 + (u - 33 + 47) % 94);
}

// Transforms the NUL-terminated `input` into `output` (same length, terminated) and returns the
// number of bytes written without the terminator.
inline size_t Rot47Text(const char* input, char* output) {
  size_t n = 0;
  for (; input[n] != '\0'; ++n) output[n] = Rot47(input[n]);
  output[n] = '\0';
  return n;
}
