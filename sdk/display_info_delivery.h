// How the display information hands a text to its caller: whole, with its terminator, or not
// at all; and the variant that copies as much as fits.
#pragma once

#include <cstdint>
#include <string>

// Copies `text` and its NUL when it is shorter than `size`: kOk; otherwise kBufferTooSmall and
// nothing copied.
int32_t DeliverText(const std::string& text, char* buffer, int size);
// Copies as much of `text` as fits into `size` bytes with a terminator; kOk when all of it
// fitted, else kBufferTooSmall.
int32_t DeliverTextWithin(const std::string& text, char* buffer, int size);
