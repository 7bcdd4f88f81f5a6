// The DDC/CI message payloads of the VCP operations (without destination address and checksum,
// which the back-ends add) and the checks of a Get VCP Feature reply.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ddcci {

constexpr uint8_t kSourceAddress = 0x51;
constexpr int kGetVcpRequestLength = 4;
constexpr int kSetVcpRequestLength = 6;
// A Get VCP reply carries its values in bytes 0..9 (the checksum follows in byte 10).
constexpr int kGetVcpReplyMinimum = 10;
constexpr int kMaxVcpCode = 255;

// 0x51, 0x82, 0x01, code into the first 4 bytes.
void BuildGetVcpRequest(uint8_t* buffer, int code);
// 0x51, 0x84, 0x03, code, value high, value low into the first 6 bytes.
void BuildSetVcpRequest(uint8_t* buffer, int code, int value);

enum class ReplyVerdict {
  kRejected,     // not a Get VCP reply for this code: read again
  kUnsupported,  // the monitor answered with a non-zero result code
  kAccepted,
};

// Judges the first 10 bytes of a reply to Get VCP `code`: a null message (0x6E 0x80) and the
// read address echoed with 0xFF are rejected, as is any length other than 8 or a reply for
// another code.
ReplyVerdict JudgeGetVcpReply(const uint8_t* reply, int code);

struct VcpValues {
  int type = 0;
  int maximum = 0;
  int current = 0;
};
VcpValues ReplyValues(const uint8_t* reply);
// Bytes 6..9 as one big-endian word: (maximum << 16) + current.
uint32_t PackedReplyValue(const uint8_t* reply);

}  // namespace ddcci
