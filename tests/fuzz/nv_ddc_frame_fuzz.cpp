// The NVIDIA back-end's DDC/CI rules over arbitrary bytes, in the order the back-end uses them:
// the length it takes of a reply, the probe's verdict on what it took, and the framing of a
// message. The first two input bytes are the read size the caller asked for (little endian,
// taken modulo the largest read the back-end allows); the rest is both the transfer buffer as
// the read left it and a message to frame. The buffer is a heap block of exactly the back-end's
// size, so taking more than it holds is an AddressSanitizer finding.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "backends/nvidia/rules/nv_ddc_frame.h"
#include "backends/nvidia/rules/nv_ddc_probe.h"

namespace {

// Address byte, length byte and checksum around the data a reply claims.
constexpr size_t kReplyFrame = 3;

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

std::string TakeReply(const uint8_t* buffer, size_t requested) {
  const size_t taken = nv_ddc::ReplyLength(buffer, requested);
  // Within the buffer, and always the address and length bytes that the rules read.
  Check(taken >= 2 && taken <= nv_ddc::kBufferSize);
  if ((buffer[1] & 0x80) != 0) {
    // A marked reply ends right after its checksum; one that claims more than was read is cut
    // to what was read.
    const size_t claimed = buffer[1] & 0x7F;
    Check(taken == (claimed <= requested ? claimed : requested) + kReplyFrame);
  } else {
    Check(taken == requested + 2);
  }
  return std::string(reinterpret_cast<const char*>(buffer), taken);
}

void CheckProbe(const std::string& reply) {
  const bool ddcCi = nv_ddc::ProbeReplyShowsDdcCi(reply);
  if (ddcCi) {
    Check(reply.size() > nv_ddc::kVersionByte);
    const auto major = static_cast<uint8_t>(reply[nv_ddc::kVersionByte]);
    Check(major >= nv_ddc::kLowestMccsMajor && major <= nv_ddc::kHighestMccsMajor);
  }
  // A reply whose length byte ends it before the version byte never passes on the bytes that
  // happen to lie behind it in the buffer.
  const auto lengthByte = static_cast<uint8_t>(reply[1]);
  const bool endsEarly =
      (lengthByte & 0x80) != 0 && (lengthByte & 0x7F) + kReplyFrame <= nv_ddc::kVersionByte;
  if (endsEarly) Check(!ddcCi);
}

void CheckFrame(const std::string& message) {
  const std::vector<uint8_t> untouched = {0xA5};
  std::vector<uint8_t> framed = untouched;
  if (!nv_ddc::FrameMessage(message, &framed)) {
    Check(message.size() > nv_ddc::kMaxMessage);
    Check(framed == untouched);
    return;
  }
  Check(message.size() <= nv_ddc::kMaxMessage);
  Check(!framed.empty() && framed.size() <= nv_ddc::kBufferSize);
  // The checksum makes the whole frame, with both addresses in front, XOR to zero.
  uint8_t sum = nv_ddc::kChecksumSeed;
  for (uint8_t b : framed) sum ^= b;
  Check(sum == 0);
  // The body is the message less at most its leading device and host address bytes.
  const size_t dropped = message.size() - (framed.size() - 1);
  Check(dropped <= 2);
  Check(std::memcmp(framed.data(), message.data() + dropped, framed.size() - 1) == 0);
  if (dropped == 0) return;
  const auto first = static_cast<uint8_t>(message[0]);
  if (dropped == 1) Check(first == nv_ddc::kWriteAddress || first == nv_ddc::kHostAddress);
  if (dropped == 2) {
    Check(first == nv_ddc::kWriteAddress &&
          static_cast<uint8_t>(message[1]) == nv_ddc::kHostAddress);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const size_t requested = (data[0] | (size_t(data[1]) << 8)) % (nv_ddc::kMaxRead + 1);
  const uint8_t* bytes = data + 2;
  const size_t count = size - 2;

  std::unique_ptr<uint8_t[]> buffer(new uint8_t[nv_ddc::kBufferSize]());
  std::memcpy(buffer.get(), bytes, count < nv_ddc::kBufferSize ? count : nv_ddc::kBufferSize);
  CheckProbe(TakeReply(buffer.get(), requested));
  CheckFrame(std::string(reinterpret_cast<const char*>(bytes), count));
  return 0;
}
