// The display service's wire rules over arbitrary bytes, the way the service back-end meets
// them: an "EnumDisplays" reply read as the port count, a Table Read reply cut to its table text
// and matched against a serial text, and the request headers built and read back. Each reply is
// a heap block of exactly the bytes received, so reading past it is an AddressSanitizer finding.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "backends/service/rules/service_wire.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

std::unique_ptr<uint8_t[]> Exact(const uint8_t* data, size_t size) {
  std::unique_ptr<uint8_t[]> block(new uint8_t[size == 0 ? 1 : size]);
  if (size != 0) std::memcpy(block.get(), data, size);
  return block;
}

void CheckPortCount(const uint8_t* data, size_t size) {
  const auto block = Exact(data, size);
  const int count =
      service_wire::PortCountFromReply(reinterpret_cast<const char*>(block.get()), size);
  Check(count >= 0 && count <= service_wire::kMaxPorts);
  if (count == 0) return;
  // A count comes only from a reply of digits, up to its end or its first NUL.
  const size_t seen =
      size < service_wire::kPortCountReplyMax ? size : service_wire::kPortCountReplyMax;
  int value = 0;
  for (size_t i = 0; i < seen && data[i] != 0; ++i) {
    Check(data[i] >= '0' && data[i] <= '9');
    value = value * 10 + (data[i] - '0');
  }
  Check(value == count);
}

void CheckTable(const uint8_t* data, size_t size) {
  const auto block = Exact(data, size);
  const std::string table = service_wire::TableText(block.get(), size);
  Check(table.size() <= service_wire::kTableTextLength);
  Check(table.find('\0') == std::string::npos);
  if (!table.empty()) {
    Check(size > service_wire::kTableTextOffset + table.size() - 1);
    Check(std::memcmp(table.data(), data + service_wire::kTableTextOffset, table.size()) == 0);
  }
  // The serial is the rest of the input after the table reply.
  const size_t split = size < service_wire::kTableReplySize ? size : service_wire::kTableReplySize;
  const std::string serial(reinterpret_cast<const char*>(data) + split, size - split);
  if (service_wire::TableMatchesSerial(table, serial)) {
    Check(!table.empty() && !serial.empty());
    const size_t common = table.size() < serial.size() ? table.size() : serial.size();
    Check(table.compare(0, common, serial, 0, common) == 0);
  }
}

void CheckHeaders(const uint8_t* data, size_t size) {
  uint32_t words[4] = {};
  if (service_wire::ParseHeader(data, size, words)) {
    uint32_t back[4] = {};
    const std::string read = service_wire::BuildReadRequest(words[1], words[2]);
    Check(read.size() == service_wire::kHeaderSize);
    Check(service_wire::ParseHeader(reinterpret_cast<const uint8_t*>(read.data()), read.size(),
                                    back));
    Check(back[0] == 0 && back[1] == words[1] && back[2] == words[2] && back[3] == 0);
  }
  std::string request = "x";
  const bool built = service_wire::BuildWriteRequest(7, data, size, &request);
  Check(built == (size <= service_wire::kMaxPayload));
  if (!built) {
    Check(request == "x");
    return;
  }
  Check(request.size() == service_wire::kHeaderSize + size);
  Check(service_wire::ParseHeader(reinterpret_cast<const uint8_t*>(request.data()), request.size(),
                                  words));
  Check(words[1] == 7 && words[3] == size);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CheckPortCount(data, size);
  CheckTable(data, size);
  CheckHeaders(data, size);
  return 0;
}
