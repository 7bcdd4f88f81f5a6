/*
 * A bounded byte buffer that copies caller data in and display answers out, with every length
 * checked against the buffer's size.
 */
#include "app/displays/zp_display_buffer.h"

#include <algorithm>
#include <cstring>

// A size of zero or less gives an empty buffer, so every later Load or CopyOut with a positive
// length fails.
ZPDisplayBuffer::ZPDisplayBuffer(int size) : m_bytes(size > 0 ? static_cast<size_t>(size) : 0, 0) {}

bool ZPDisplayBuffer::Load(const void* from, int length) {
  // Lengths are checked before the pointer, so a zero length succeeds even when the source is
  // null.
  if (length < 0 || length > Size()) return false;
  if (length == 0) return true;
  if (from == nullptr) return false;
  std::memcpy(m_bytes.data(), from, static_cast<size_t>(length));
  return true;
}

int ZPDisplayBuffer::CopyOut(void* to, int reported, int capacity) const {
  if (reported < 0 || reported > Size() || capacity < 0) return -1;
  // Example: with a 64-byte buffer, a reported 40 and a capacity of 16, 16 bytes are copied and 16
  // is returned.
  const int count = std::min(reported, capacity);
  if (count == 0) return 0;
  if (to == nullptr) return -1;
  std::memcpy(to, m_bytes.data(), static_cast<size_t>(count));
  return count;
}

size_t ZPDisplayBuffer::TextLength() const {
  // With no NUL, the whole buffer counts as text, so the length is at most Size().
  const auto end = std::find(m_bytes.begin(), m_bytes.end(), uint8_t{0});
  return static_cast<size_t>(end - m_bytes.begin());
}
