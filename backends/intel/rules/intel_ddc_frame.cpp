/*
 * Builds and bounds the data field of the driver's DDC/CI transfer: it frames a write with its
 * checksum and checks unframed writes and reads against the 131-byte field.
 */
#include "backends/intel/rules/intel_ddc_frame.h"

namespace intel_ddc {

// Example: the message "\x51\x01\x02" drops the leading 0x51 and becomes {0x01, 0x02, 0x3C}, since
// 0x3F ^ 0x01 ^ 0x02 = 0x3C. At most 130 message bytes fit, to leave room for the checksum.
bool FrameRaw(const std::string& message, std::vector<uint8_t>* data) {
  size_t start = 0;
  if (!message.empty() && static_cast<uint8_t>(message[0]) == kHostAddress) start = 1;
  const size_t kept = message.size() - start;
  if (kept + 1 > kDataSize) return false;
  std::vector<uint8_t> bytes(message.begin() + static_cast<std::ptrdiff_t>(start), message.end());
  uint8_t checksum = kChecksumSeed;
  for (uint8_t b : bytes) checksum ^= b;
  bytes.push_back(checksum);
  data->swap(bytes);
  return true;
}

bool NoCrcFits(size_t messageLength) {
  // The `>= 1` test comes first so that `messageLength - 1` cannot wrap when the length is 0.
  return messageLength >= 1 && messageLength - 1 <= kDataSize;
}

bool ReadFits(size_t requested) { return requested >= 1 && requested <= kDataSize; }

// Example: a driver count of 200 for a request of 150 gives 131.
size_t ReceivedCount(uint32_t driverCount, size_t requested) {
  size_t n = driverCount;
  if (n > requested) n = requested;
  if (n > kDataSize) n = kDataSize;
  return n;
}

}  // namespace intel_ddc
