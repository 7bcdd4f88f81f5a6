// DDC/CI framing of the NVIDIA back-end, as pure functions over bytes: the message it writes
// after the device address 0x6E and the register byte 0x51, and the length of a reply.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sdk/ddcci/rules/ddcci_transport.h"

namespace nv_ddc {

constexpr uint8_t kWriteAddress = 0x6E;
constexpr uint8_t kReadAddress = 0x6F;
constexpr uint8_t kHostAddress = 0x51;
// The checksum starts from destination XOR source address.
constexpr uint8_t kChecksumSeed = kWriteAddress ^ kHostAddress;
constexpr size_t kBufferSize = 1024;
constexpr size_t kMaxMessage = kBufferSize - 1;  // room for the checksum
constexpr size_t kMaxRead = kBufferSize - 2;     // room for address and length bytes

// Drops a leading 0x6E and then a leading 0x51, appends the checksum. False (out untouched)
// when the message does not fit the transfer buffer.
bool FrameMessage(const std::string& message, std::vector<uint8_t>* framed);

// How many bytes of a reply the caller gets (the rule the GPU back-ends share).
using ddcci::ReplyLength;

}  // namespace nv_ddc
