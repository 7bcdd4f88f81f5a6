/*
 * Builds the five-byte Capabilities Request for an offset and judges the display's reply to it.
 * CheckCapabilitiesReply checks the header with HeaderMatches, then tests the claimed length
 * against the delivered bytes, then tells the end reply from a data segment. Only a data segment
 * reaches ChecksumHolds.
 */
#include "sdk/ddcci/rules/capabilities_reply.h"

#include "sdk/ddcci/rules/ddcci_payload.h"

namespace ddcci {

namespace {
constexpr uint8_t kReplySource = 0x6E;
constexpr uint8_t kVirtualHost = 0x50;
constexpr uint8_t kLengthMask = 0x7F;
constexpr size_t kHeaderSize = kCapabilitiesDataStart;
constexpr size_t kEndLength = 3;  // opcode and the two offset bytes
// Bytes around the L counted ones: address, length byte and checksum.
constexpr size_t kFrameOverhead = 3;

// Reads bytes 0 to 4 without a bounds check, so the caller must first make sure at least
// kHeaderSize bytes arrived. Byte 1, the length, is not checked here.
bool HeaderMatches(const uint8_t* reply, uint16_t offset) {
  return reply[0] == kReplySource && reply[2] == kCapabilitiesReplyOpcode &&
         reply[3] == static_cast<uint8_t>(offset >> 8) &&
         reply[4] == static_cast<uint8_t>(offset & 0xFF);
}

// 0x50 XOR bytes 0 to L + 1 against byte L + 2.
bool ChecksumHolds(const uint8_t* reply, size_t length) {
  uint8_t sum = kVirtualHost;
  // For L = 5 this XORs bytes 0 to 6 into the sum and compares the result with byte 7.
  for (size_t i = 0; i < length + 2; ++i) sum ^= reply[i];
  return sum == reply[length + 2];
}
}  // namespace

void BuildCapabilitiesRequest(uint8_t* buffer, uint16_t offset) {
  buffer[0] = kSourceAddress;
  // Length flag plus three counted bytes: the opcode and the two offset bytes.
  buffer[1] = 0x80 | 3;
  buffer[2] = kCapabilitiesRequestOpcode;
  buffer[3] = static_cast<uint8_t>(offset >> 8);
  buffer[4] = static_cast<uint8_t>(offset & 0xFF);
}

CapabilitiesSegment CheckCapabilitiesReply(const uint8_t* reply, size_t delivered,
                                           uint16_t offset) {
  CapabilitiesSegment segment;
  if (reply == nullptr || delivered < kHeaderSize || !HeaderMatches(reply, offset)) return segment;
  const size_t length = reply[1] & kLengthMask;
  // A length below 3 cannot hold the opcode and the offset. For L = 10 the frame needs 13
  // delivered bytes, so 12 is a failed read.
  if (length < kEndLength || length + kFrameOverhead > delivered) return segment;
  // The end reply is not checksum-checked, and checksumOk stays false for it.
  if (length == kEndLength) {
    segment.status = SegmentStatus::kEnd;
    return segment;
  }
  segment.status = SegmentStatus::kData;
  segment.checksumOk = ChecksumHolds(reply, length);
  // For example, L = 35 leaves 32 data bytes.
  segment.dataLength = length - kEndLength;
  return segment;
}

}  // namespace ddcci
