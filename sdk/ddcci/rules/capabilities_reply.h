// The check of a Capabilities Reply (DDC/CI opcode 0xE3) as the display's read delivered it:
// 0x6E, 0x80 | L, 0xE3, offset high, offset low, L - 3 data bytes, checksum. L counts the bytes
// from the opcode to the last data byte; L = 3 carries no data and ends the string.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ddcci {

constexpr uint8_t kCapabilitiesRequestOpcode = 0xF3;
constexpr uint8_t kCapabilitiesReplyOpcode = 0xE3;
constexpr int kCapabilitiesRequestLength = 5;
// The data of a segment starts after address, length, opcode and the two offset bytes.
constexpr size_t kCapabilitiesDataStart = 5;

// 0x51, 0x83, 0xF3, offset high, offset low into the first 5 bytes.
void BuildCapabilitiesRequest(uint8_t* buffer, uint16_t offset);

enum class SegmentStatus {
  kFailed,  // no reply for this offset within the delivered bytes: read again
  kEnd,     // the end reply: the string is complete
  kData,    // a segment: `dataLength` bytes from kCapabilitiesDataStart on
};

struct CapabilitiesSegment {
  SegmentStatus status = SegmentStatus::kFailed;
  bool checksumOk = false;  // meaningful for kData only
  size_t dataLength = 0;
};

// Judges the `delivered` bytes of `reply` as the answer to a request for `offset`. Only the
// delivered bytes are read: a length byte that claims more than arrived is a failed read.
CapabilitiesSegment CheckCapabilitiesReply(const uint8_t* reply, size_t delivered, uint16_t offset);

}  // namespace ddcci
