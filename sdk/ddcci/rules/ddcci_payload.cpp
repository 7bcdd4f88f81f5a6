/*
 * Writes the Get and Set VCP request payloads and judges an 11-byte Get VCP reply. ReplyValues and
 * PackedReplyValue decode bytes 5 to 9 without checking anything, so their result only means
 * something after JudgeGetVcpReply accepts the reply.
 */
#include "sdk/ddcci/rules/ddcci_payload.h"

namespace ddcci {

namespace {
constexpr uint8_t kGetVcpOpcode = 0x01;
constexpr uint8_t kSetVcpOpcode = 0x03;
constexpr uint8_t kLengthFlag = 0x80;
constexpr uint8_t kReplySource = 0x6E;
constexpr uint8_t kReplyLengthByte = kLengthFlag | 8;
constexpr uint8_t kGetVcpReplyOpcode = 0x02;
constexpr uint8_t kVirtualHost = 0x50;
// Index 10, the last byte of the reply.
constexpr int kChecksumByte = kGetVcpReplySize - 1;
constexpr uint8_t kNoError = 0;
constexpr uint8_t kUnsupportedCode = 1;

// The monitor's checksum covers the host's virtual address and every byte before it.
bool ChecksumHolds(const uint8_t* reply) {
  uint8_t sum = kVirtualHost;
  // The XOR runs over bytes 0 to 9, then the sum is compared with byte 10.
  for (int i = 0; i < kChecksumByte; ++i) sum ^= reply[i];
  return sum == reply[kChecksumByte];
}
}  // namespace

void BuildGetVcpRequest(uint8_t* buffer, int code) {
  buffer[0] = kSourceAddress;
  buffer[1] = kLengthFlag | 2;
  buffer[2] = kGetVcpOpcode;
  buffer[3] = static_cast<uint8_t>(code);
}

void BuildSetVcpRequest(uint8_t* buffer, int code, int value) {
  buffer[0] = kSourceAddress;
  buffer[1] = kLengthFlag | 4;
  buffer[2] = kSetVcpOpcode;
  buffer[3] = static_cast<uint8_t>(code);
  // Only the low 16 bits of value go out; for example, 300 is sent as 0x01, 0x2C.
  buffer[4] = static_cast<uint8_t>(value >> 8);
  buffer[5] = static_cast<uint8_t>(value);
}

ReplyVerdict JudgeGetVcpReply(const uint8_t* reply, int code) {
  // A code outside 0 to 255 is rejected, as is any reply whose byte 4 differs from the code asked
  // for.
  if (reply[0] != kReplySource || reply[1] != kReplyLengthByte || reply[2] != kGetVcpReplyOpcode ||
      !VcpCodeFits(code) || reply[4] != code || !ChecksumHolds(reply))
    return ReplyVerdict::kRejected;
  if (reply[3] == kNoError) return ReplyVerdict::kAccepted;
  // Any result byte other than 0 or 1 is treated like a malformed reply.
  return reply[3] == kUnsupportedCode ? ReplyVerdict::kUnsupported : ReplyVerdict::kRejected;
}

VcpValues ReplyValues(const uint8_t* reply) {
  VcpValues values;
  values.type = reply[5];
  // For example, bytes 6 and 7 of 0x00, 0x64 give a maximum of 100.
  values.maximum = reply[6] * 256 + reply[7];
  values.current = reply[8] * 256 + reply[9];
  return values;
}

uint32_t PackedReplyValue(const uint8_t* reply) {
  // For example, maximum 100 and current 50 pack into 0x00640032.
  return (uint32_t(reply[6]) << 24) | (uint32_t(reply[7]) << 16) | (uint32_t(reply[8]) << 8) |
         reply[9];
}

}  // namespace ddcci
