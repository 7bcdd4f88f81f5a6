/*
 * Sizes a read reply from its length byte and checks the MCCS major version in a probe reply.
 */
#include "sdk/ddcci/rules/ddcci_transport.h"

namespace ddcci {

size_t ReplyLength(const uint8_t* reply, size_t requested) {
  size_t n = requested;
  if ((reply[1] & 0x80) != 0) {
    const size_t claimed = reply[1] & 0x7F;
    // For length byte 0x88 with 11 requested, the count is min(8, 11) + 1 = 9, then 9 + 2 = 11.
    n = (claimed < n ? claimed : n) + 1;
  }
  return n + 2;
}

bool ProbeReplyShowsDdcCi(const std::string& reply) {
  if (reply.size() <= kVersionByte) return false;
  const auto major = static_cast<uint8_t>(reply[kVersionByte]);
  return major >= kLowestMccsMajor && major <= kHighestMccsMajor;
}

}  // namespace ddcci
