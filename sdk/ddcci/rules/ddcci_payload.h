// The DDC/CI message payloads of the VCP operations (without destination address and checksum,
// which the back-ends add) and the checks of a Get VCP Feature reply.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ddcci {

constexpr uint8_t kSourceAddress = 0x51;
constexpr int kGetVcpRequestLength = 4;
constexpr int kSetVcpRequestLength = 6;
// A Get VCP reply: source, length, opcode, result, code, type, maximum (2), current (2) and the
// checksum in byte 10.
constexpr int kGetVcpReplySize = 11;
constexpr int kMaxVcpCode = 0xFF;
constexpr int kMaxVcpValue = 0xFFFF;

// A VCP code is one byte and a VCP value two on the wire; anything else would be cut.
constexpr bool VcpCodeFits(int code) { return code >= 0 && code <= kMaxVcpCode; }
constexpr bool VcpValueFits(int value) { return value >= 0 && value <= kMaxVcpValue; }

// 0x51, 0x82, 0x01, code into the first 4 bytes.
void BuildGetVcpRequest(uint8_t* buffer, int code);
// 0x51, 0x84, 0x03, code, value high, value low into the first 6 bytes.
void BuildSetVcpRequest(uint8_t* buffer, int code, int value);

enum class ReplyVerdict {
  kRejected,     // not a well-formed Get VCP reply for this code: read (or ask) again
  kUnsupported,  // the monitor answered with result code 1: it has no such VCP code
  kAccepted,     // result code 0: the values are the monitor's
};

// Judges the kGetVcpReplySize bytes of a reply to Get VCP `code`. Only source 0x6E, length
// byte 0x88, opcode 0x02, the code asked for and a checksum of 0x50 XOR bytes 0 to 9 make a
// reply; of those, result code 0 is accepted, 1 unsupported and any other rejected.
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
