/*
 * Probe verdict; a reply too short to hold byte 8 means no DDC/CI.
 */
#include "sdk/backends/nvidia/rules/nv_ddc_probe.h"

namespace nv_ddc {

bool ProbeReplyShowsDdcCi(const std::string& reply) {
  if (reply.size() <= kVersionByte) return false;
  const auto major = static_cast<uint8_t>(reply[kVersionByte]);
  return major >= kLowestMccsMajor && major <= kHighestMccsMajor;
}

}  // namespace nv_ddc
