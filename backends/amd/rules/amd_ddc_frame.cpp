/*
 * Builds one DDC/CI frame for ADL from a message, adding whichever leading addresses the message
 * lacks.
 */
#include "backends/amd/rules/amd_ddc_frame.h"

namespace amd_ddc {

bool FrameMessage(const std::string& message, bool checksum, std::vector<uint8_t>* frame) {
  const auto byte = [&message](size_t i) { return static_cast<uint8_t>(message[i]); };
  std::vector<uint8_t> out{kWriteAddress};
  size_t start = 0;
  // A message that is only 0x6E leaves start equal to its size, so 0x51 is still added.
  if (!message.empty() && byte(0) == kWriteAddress) start = 1;
  if (start >= message.size() || byte(start) != kHostAddress) out.push_back(kHostAddress);
  // The size is checked before anything is copied: a 4198-byte message without addresses needs
  // 4201 bytes with a checksum, so it is refused.
  if (out.size() + (message.size() - start) + (checksum ? 1 : 0) > kSendBufferSize) return false;
  out.insert(out.end(), message.begin() + static_cast<std::ptrdiff_t>(start), message.end());
  if (checksum) {
    uint8_t sum = 0;
    for (uint8_t b : out) sum ^= b;
    out.push_back(sum);
  }
  *frame = std::move(out);
  return true;
}

}  // namespace amd_ddc
