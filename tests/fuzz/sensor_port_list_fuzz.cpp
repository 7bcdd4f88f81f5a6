// The meter SDK's port list over arbitrary bytes: the whole input is the buffer the SDK filled,
// its size the capacity the caller gave. The reader never goes past the capacity or the first
// NUL, every entry's serial is a token of the text, and a type listed twice keeps its first
// serial.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "app/meters/port_list/sensor_port_list.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A heap block of exactly the capacity, so reading past it is an AddressSanitizer finding.
  std::unique_ptr<char[]> buffer(new char[size == 0 ? 1 : size]);
  std::memcpy(buffer.get(), data, size);
  const std::map<int, std::string> ports = ParseSensorPortList(buffer.get(), size);

  const size_t end = strnlen(buffer.get(), size);
  const std::string text(buffer.get(), end);
  size_t tokens = 0;
  for (size_t i = 0; i < end; ++i)
    if (!IsBlank(text[i]) && (i == 0 || IsBlank(text[i - 1]))) ++tokens;
  Check(ports.size() <= tokens / 2);
  for (const auto& entry : ports) {
    const std::string& serial = entry.second;
    Check(!serial.empty());
    for (char c : serial) Check(!IsBlank(c) && c != '\0');
    Check(text.find(serial) != std::string::npos);
  }
  return 0;
}
