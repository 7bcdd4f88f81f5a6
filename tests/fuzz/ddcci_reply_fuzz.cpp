// The verdict on a Get VCP reply and the values read from it, over arbitrary monitor bytes: the
// first input byte is the VCP code asked for, the next ten are the reply (zero-padded). The
// reply sits in a heap block of exactly the ten bytes the rules promise to read, so a read past
// them is an AddressSanitizer finding.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "sdk/ddcci/rules/ddcci_payload.h"

namespace {

using ddcci::ReplyVerdict;

constexpr uint8_t kNullSource = 0x6E;
constexpr uint8_t kLengthFlag = 0x80;
// Opcode, result, code, type, maximum (2 bytes), current (2 bytes): after the address and
// length bytes they end where the bytes the rules read end, so the checksum is never a value.
constexpr int kGetVcpReplyData = 8;
static_assert(2 + kGetVcpReplyData == ddcci::kGetVcpReplyMinimum, "the values fill the bytes read");

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

void CheckVerdict(const uint8_t* reply, uint8_t code, ReplyVerdict verdict) {
  Check(verdict == ReplyVerdict::kRejected || verdict == ReplyVerdict::kUnsupported ||
        verdict == ReplyVerdict::kAccepted);
  const bool nullMessage = reply[0] == kNullSource && reply[1] == kLengthFlag;
  const bool echoedRead = reply[0] == 0x6F && reply[1] == 0xFF;
  if (nullMessage || echoedRead) Check(verdict == ReplyVerdict::kRejected);
  if (verdict == ReplyVerdict::kRejected) return;
  // A reply that is judged at all is one for the code asked for, and its length byte claims
  // exactly the data of a Get VCP reply. (The verdict reads neither the opcode byte nor the
  // checksum that follows the ten bytes, so nothing here can hold it to them.)
  Check(reply[4] == code);
  Check((reply[1] & 0x7F) == kGetVcpReplyData);
  Check((verdict == ReplyVerdict::kAccepted) == (reply[3] == 0));
}

void CheckValues(const uint8_t* reply) {
  const ddcci::VcpValues values = ddcci::ReplyValues(reply);
  Check(values.type == reply[5]);
  Check(values.maximum >= 0 && values.maximum <= 0xFFFF);
  Check(values.current >= 0 && values.current <= 0xFFFF);
  const uint32_t packed = ddcci::PackedReplyValue(reply);
  Check(packed == ((uint32_t(values.maximum) << 16) | uint32_t(values.current)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t code = data[0];
  const size_t given =
      size - 1 < size_t(ddcci::kGetVcpReplyMinimum) ? size - 1 : ddcci::kGetVcpReplyMinimum;
  std::unique_ptr<uint8_t[]> reply(new uint8_t[ddcci::kGetVcpReplyMinimum]());
  std::memcpy(reply.get(), data + 1, given);

  const ReplyVerdict verdict = ddcci::JudgeGetVcpReply(reply.get(), code);
  CheckVerdict(reply.get(), code, verdict);
  CheckValues(reply.get());
  return 0;
}
