/*
 * Copies a text with its terminator into a caller's buffer. DeliverText copies all or nothing,
 * while DeliverTextWithin truncates to fit.
 */
#include "sdk/display_info_delivery.h"

#include <cstring>

#include "sdk/display_info_codes.h"

int32_t DeliverText(const std::string& text, char* buffer, int size) {
  // A 5-character text needs a size of at least 6; with size 5 the buffer is left untouched.
  if (buffer == nullptr || size <= 0 || text.size() >= static_cast<size_t>(size)) {
    return display_info::kBufferTooSmall;
  }
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return display_info::kOk;
}

int32_t DeliverTextWithin(const std::string& text, char* buffer, int size) {
  if (buffer == nullptr || size <= 0) return display_info::kBufferTooSmall;
  const size_t room = static_cast<size_t>(size) - 1;
  const size_t copied = text.size() < room ? text.size() : room;
  std::memcpy(buffer, text.data(), copied);
  buffer[copied] = '\0';
  // With size 4, "hello" becomes "hel" and the call reports kBufferTooSmall.
  return copied == text.size() ? display_info::kOk : display_info::kBufferTooSmall;
}
