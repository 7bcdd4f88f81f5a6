// DDC/CI framing of the AMD back-end, as pure functions over bytes. ADL's DDC block access
// sends the whole frame, destination address included: 0x6E, the source address 0x51, the
// message and the checksum over all of them. A message may already start with either address.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sdk/ddcci/rules/ddcci_transport.h"

namespace amd_ddc {

constexpr uint8_t kWriteAddress = 0x6E;
constexpr uint8_t kReadAddress = 0x6F;
constexpr uint8_t kHostAddress = 0x51;
constexpr size_t kSendBufferSize = 4200;
constexpr size_t kReceiveBufferSize = 4096;
// A reply is the bytes read plus address and length bytes, within the receive buffer.
constexpr size_t kMaxRead = kReceiveBufferSize - 2;

// 0x6E unless the message starts with it, then 0x51 unless the byte after that is 0x51, then
// the message; with `checksum`, the XOR of every byte of the frame appended. False (out
// untouched) when the frame would not fit the send buffer.
bool FrameMessage(const std::string& message, bool checksum, std::vector<uint8_t>* frame);

using ddcci::ProbeReplyShowsDdcCi;
using ddcci::ReplyLength;

}  // namespace amd_ddc
