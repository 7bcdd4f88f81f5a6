// DDC/CI framing of the Intel back-end, as pure functions over bytes. The driver's I2C
// transfer request carries the device address and the register (sub-)address in fields of
// their own and at most 131 data bytes: a framed write holds the message without its source
// address 0x51 followed by the checksum; an unframed write holds the message after its first
// byte (the device address); a read delivers at most 131 bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sdk/ddcci/rules/ddcci_transport.h"

namespace intel_ddc {

constexpr uint8_t kWriteAddress = 0x6E;
constexpr uint8_t kReadAddress = 0x6F;
constexpr uint8_t kHostAddress = 0x51;
// 0x6E XOR 0x51: the checksum of destination and source, which the message bytes continue.
constexpr uint8_t kChecksumSeed = 0x3F;
constexpr size_t kDataSize = 131;

// The data of a framed write: the message without a leading 0x51, then the checksum (0x3F
// XOR every byte kept). False (out untouched) when those bytes would not fit 131.
bool FrameRaw(const std::string& message, std::vector<uint8_t>* data);

// An unframed message: its first byte is the address, the rest (at most 131 bytes) the data.
bool NoCrcFits(size_t messageLength);
// A read of `requested` bytes: 1 to 131 (the first byte of the reply buffer is the address).
bool ReadFits(size_t requested);
// The bytes of a read the caller gets: what the driver reports, at most what was asked and
// what the data field holds.
size_t ReceivedCount(uint32_t driverCount, size_t requested);

using ddcci::ProbeReplyShowsDdcCi;

}  // namespace intel_ddc
