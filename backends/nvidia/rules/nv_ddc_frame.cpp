/*
 * Frames a DDC/CI message by dropping the address bytes already at its front and appending a
 * checksum seeded from both addresses.
 */
#include "backends/nvidia/rules/nv_ddc_frame.h"

namespace nv_ddc {

bool FrameMessage(const std::string& message, std::vector<uint8_t>* framed) {
  if (message.size() > kMaxMessage) return false;
  size_t start = 0;
  // The order matters: "0x6E 0x51 …" loses both bytes, while "0x51 0x6E …" loses only the 0x51.
  if (start < message.size() && static_cast<uint8_t>(message[start]) == kWriteAddress) ++start;
  if (start < message.size() && static_cast<uint8_t>(message[start]) == kHostAddress) ++start;
  std::vector<uint8_t> out(message.begin() + static_cast<std::ptrdiff_t>(start), message.end());
  uint8_t checksum = kChecksumSeed;
  for (uint8_t b : out) checksum ^= b;
  out.push_back(checksum);
  *framed = std::move(out);
  return true;
}

}  // namespace nv_ddc
