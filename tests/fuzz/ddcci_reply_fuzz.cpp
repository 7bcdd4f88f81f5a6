// The verdict on a Get VCP reply and the values read from it, over arbitrary monitor bytes: the
// first input byte is the VCP code asked for, the next eleven are the reply (zero-padded). The
// reply sits in a heap block of exactly the eleven bytes the rules promise to read, so a read
// past them is an AddressSanitizer finding.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "sdk/ddcci/rules/ddcci_payload.h"

namespace {

using ddcci::ReplyVerdict;

constexpr int kReplySize = ddcci::kGetVcpReplySize;
static_assert(kReplySize == 11, "address, length, eight data bytes and the checksum");

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

// The reply as a monitor must frame it, checked here byte by byte: from 0x6E, eight data bytes
// behind the length flag, the Get VCP reply opcode, the code asked for, and the checksum that
// starts from the host's virtual address 0x50.
bool FramedForCode(const uint8_t* reply, uint8_t code) {
  uint8_t sum = 0x50;
  for (int i = 0; i < kReplySize - 1; ++i) sum ^= reply[i];
  return reply[0] == 0x6E && reply[1] == 0x88 && reply[2] == 0x02 && reply[4] == code &&
         reply[kReplySize - 1] == sum;
}

// The verdict is decided by the frame and the result code alone: every well-framed reply with
// result code 0 is accepted, every one with result code 1 is unsupported, anything else (a
// spoiled checksum, another code, the null message, an unknown result code) is read again.
void CheckVerdict(const uint8_t* reply, uint8_t code, ReplyVerdict verdict) {
  ReplyVerdict expected = ReplyVerdict::kRejected;
  if (FramedForCode(reply, code) && reply[3] == 0) expected = ReplyVerdict::kAccepted;
  if (FramedForCode(reply, code) && reply[3] == 1) expected = ReplyVerdict::kUnsupported;
  Check(verdict == expected);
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
  const size_t given = size - 1 < size_t(kReplySize) ? size - 1 : size_t(kReplySize);
  std::unique_ptr<uint8_t[]> reply(new uint8_t[kReplySize]());
  std::memcpy(reply.get(), data + 1, given);

  const ReplyVerdict verdict = ddcci::JudgeGetVcpReply(reply.get(), code);
  CheckVerdict(reply.get(), code, verdict);
  CheckValues(reply.get());
  return 0;
}
