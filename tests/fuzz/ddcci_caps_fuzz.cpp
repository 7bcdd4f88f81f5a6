// The check of a Capabilities Reply over arbitrary monitor bytes: the first two input bytes are
// the offset asked for (high byte first), the rest are the bytes the read delivered. They sit in
// a heap block of exactly that size, so a read past the delivered bytes is an AddressSanitizer
// finding.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "sdk/ddcci/rules/capabilities_reply.h"

namespace {

using ddcci::SegmentStatus;

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

// The verdict rebuilt byte by byte: a reply for the offset whose claimed length fits what was
// delivered is the end reply at L = 3 and a segment of L - 3 bytes above it.
void CheckSegment(const uint8_t* reply, size_t n, uint16_t offset,
                  const ddcci::CapabilitiesSegment& segment) {
  const bool header = n >= 5 && reply[0] == 0x6E && reply[2] == 0xE3 && reply[3] == (offset >> 8) &&
                      reply[4] == (offset & 0xFF);
  const size_t length = n >= 2 ? reply[1] & 0x7F : 0;
  if (!header || length < 3 || length + 3 > n) {
    Check(segment.status == SegmentStatus::kFailed);
    return;
  }
  if (length == 3) {
    Check(segment.status == SegmentStatus::kEnd);
    return;
  }
  Check(segment.status == SegmentStatus::kData);
  Check(segment.dataLength == length - 3);
  Check(ddcci::kCapabilitiesDataStart + segment.dataLength + 1 <= n);
  uint8_t sum = 0x50;
  for (size_t i = 0; i <= length + 1; ++i) sum ^= reply[i];
  Check(segment.checksumOk == (sum == reply[length + 2]));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const uint16_t offset = static_cast<uint16_t>(data[0] << 8 | data[1]);
  const size_t n = size - 2;
  std::unique_ptr<uint8_t[]> reply(new uint8_t[n == 0 ? 1 : n]);
  if (n > 0) std::memcpy(reply.get(), data + 2, n);
  CheckSegment(reply.get(), n, offset, ddcci::CheckCapabilitiesReply(reply.get(), n, offset));
  return 0;
}
