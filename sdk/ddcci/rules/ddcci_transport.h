// Rules over the bytes of a DDC/CI transfer that the GPU back-ends share: how much of a read
// the caller gets, and whether the reply to the MCCS-version request shows a monitor that
// speaks DDC/CI.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace ddcci {

// How many bytes of a reply of `requested` bytes the caller gets: with bit 7 of the length
// byte set, the length it claims (at most `requested`) plus the address, length and checksum
// bytes; otherwise all requested bytes plus two. `reply` holds at least two bytes.
size_t ReplyLength(const uint8_t* reply, size_t requested);

// Byte 8 of a Get VCP reply as the back-ends read it (address, length, opcode, result, code,
// type, maximum high, maximum low, current high): the high byte of the current value, which
// for VCP 0xDF is the MCCS major version.
constexpr size_t kVersionByte = 8;
constexpr uint8_t kLowestMccsMajor = 1;
constexpr uint8_t kHighestMccsMajor = 3;

// True when `reply` reaches the version byte and that byte is a major version 1 to 3.
bool ProbeReplyShowsDdcCi(const std::string& reply);

}  // namespace ddcci
