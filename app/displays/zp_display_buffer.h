// The fixed-size exchange buffer that a display wrapper hands to the SDK in place of the
// caller's memory. The display answers into it; the wrapper then copies back only what the
// display reported and what the caller has room for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class ZPDisplayBuffer {
 public:
  // A zero-filled buffer of `size` bytes.
  explicit ZPDisplayBuffer(int size);

  uint8_t* Bytes() { return m_bytes.data(); }
  char* Chars() { return reinterpret_cast<char*>(m_bytes.data()); }
  const char* Text() const { return reinterpret_cast<const char*>(m_bytes.data()); }
  int Size() const { return static_cast<int>(m_bytes.size()); }

  // Copies `length` bytes of the caller's data to the start of the buffer. False (and nothing
  // copied) when the length is negative or larger than the buffer, or the data is missing.
  bool Load(const void* from, int length);

  // Copies the first `reported` bytes to `to`, but never more than `capacity`. Returns the
  // number of bytes copied, or -1 (nothing copied) when `reported` lies outside the buffer,
  // the capacity is negative or `to` is missing while bytes are due.
  int CopyOut(void* to, int reported, int capacity) const;

  // The text at the start of the buffer, up to its first NUL or the buffer's end.
  size_t TextLength() const;

 private:
  std::vector<uint8_t> m_bytes;
};
