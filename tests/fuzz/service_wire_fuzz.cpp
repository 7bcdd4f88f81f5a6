// The display service's wire rules over arbitrary bytes, the way the service back-end meets
// them: an "EnumDisplays" reply read as the port count (checked against an input stream's
// reading of it), a Table Read reply cut to its table text and matched against a serial text,
// and the request headers built and read back. Each reply is a heap block of exactly the bytes
// received, so reading past it is an AddressSanitizer finding.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <sstream>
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

// The count an input stream reads from the reply, as the ini files' numbers are read: after
// its white space the reply must start with a digit, and a number above 8 (or beyond an int)
// counts as none.
int StreamedPortCount(const uint8_t* data, size_t size) {
  const size_t seen =
      size < service_wire::kPortCountReplyMax ? size : service_wire::kPortCountReplyMax;
  const std::string text(reinterpret_cast<const char*>(data),
                         strnlen(reinterpret_cast<const char*>(data), seen));
  const size_t first = text.find_first_not_of(" \t\n\v\f\r");
  if (first == std::string::npos || text[first] < '0' || text[first] > '9') return 0;
  std::istringstream stream(text);
  int value = 0;
  if (!(stream >> value) || value < 0 || value > service_wire::kMaxPorts) return 0;
  return value;
}

void CheckPortCount(const uint8_t* data, size_t size) {
  const auto block = Exact(data, size);
  const int count =
      service_wire::PortCountFromReply(reinterpret_cast<const char*>(block.get()), size);
  Check(count >= 0 && count <= service_wire::kMaxPorts);
  Check(count == StreamedPortCount(data, size));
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
