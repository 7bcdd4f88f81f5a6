// The Intel and AMD back-ends' DDC/CI framing over arbitrary bytes. The first input byte picks
// the options (Intel or AMD, with or without the checksum), the next four are a count a driver
// might report and the read size a caller might ask for; the rest is the message. Every frame
// stays within the buffer the back-end hands the driver, and its checksum makes the frame XOR to
// zero with the addresses the back-end leaves to the driver.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "backends/amd/rules/amd_ddc_frame.h"
#include "backends/intel/rules/intel_ddc_frame.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

void CheckIntel(const std::string& message, uint32_t driverCount, size_t requested) {
  const std::vector<uint8_t> untouched = {0xA5};
  std::vector<uint8_t> data = untouched;
  const bool leadingHost =
      !message.empty() && static_cast<uint8_t>(message[0]) == intel_ddc::kHostAddress;
  const size_t kept = message.size() - (leadingHost ? 1 : 0);
  if (!intel_ddc::FrameRaw(message, &data)) {
    Check(kept + 1 > intel_ddc::kDataSize);
    Check(data == untouched);
  } else {
    Check(data.size() == kept + 1 && data.size() <= intel_ddc::kDataSize);
    uint8_t sum = intel_ddc::kWriteAddress ^ intel_ddc::kHostAddress;
    for (uint8_t b : data) sum ^= b;
    Check(sum == 0);
    Check(std::memcmp(data.data(), message.data() + (leadingHost ? 1 : 0), kept) == 0);
  }
  Check(intel_ddc::NoCrcFits(message.size()) ==
        (!message.empty() && message.size() - 1 <= intel_ddc::kDataSize));
  if (intel_ddc::ReadFits(requested)) {
    const size_t received = intel_ddc::ReceivedCount(driverCount, requested);
    Check(received <= requested && received <= driverCount && received <= intel_ddc::kDataSize);
  }
}

void CheckAmd(const std::string& message, bool checksum) {
  // What must go out: the write address, the host address, the message without either of them
  // where it already starts with them, and the checksum.
  std::string body = message;
  if (!body.empty() && static_cast<uint8_t>(body[0]) == amd_ddc::kWriteAddress) body.erase(0, 1);
  if (body.empty() || static_cast<uint8_t>(body[0]) != amd_ddc::kHostAddress)
    body.insert(body.begin(), static_cast<char>(amd_ddc::kHostAddress));
  const size_t wanted = 1 + body.size() + (checksum ? 1 : 0);

  const std::vector<uint8_t> untouched = {0xA5};
  std::vector<uint8_t> frame = untouched;
  if (!amd_ddc::FrameMessage(message, checksum, &frame)) {
    Check(wanted > amd_ddc::kSendBufferSize);
    Check(frame == untouched);
    return;
  }
  Check(wanted <= amd_ddc::kSendBufferSize && frame.size() == wanted);
  Check(frame[0] == amd_ddc::kWriteAddress);
  Check(std::memcmp(frame.data() + 1, body.data(), body.size()) == 0);
  if (checksum) {
    uint8_t sum = 0;
    for (uint8_t b : frame) sum ^= b;
    Check(sum == 0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 5) return 0;
  const uint8_t options = data[0];
  const uint32_t driverCount = data[1] | (uint32_t(data[2]) << 8);
  const size_t requested = data[3] | (size_t(data[4]) << 8);
  const std::string message(reinterpret_cast<const char*>(data + 5), size - 5);
  if ((options & 1) == 0) {
    CheckIntel(message, driverCount, requested);
  } else {
    CheckAmd(message, (options & 2) != 0);
  }
  return 0;
}
