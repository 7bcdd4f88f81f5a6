/*
 * Finds the field by a leading space and its equals sign, and reads the whitespace-separated
 * tokens after it as hex bytes.
 */
#include "tests/support/trace_fields.h"

#include <cctype>
#include <sstream>

std::vector<uint8_t> TraceFieldBytes(const std::string& line, const std::string& name) {
  std::vector<uint8_t> bytes;
  const size_t at = line.find(" " + name + "=");
  if (at == std::string::npos) return bytes;
  // The offset skips the space, the name and the equals sign.
  std::istringstream in(line.substr(at + name.size() + 2));
  std::string hex;
  while (in >> hex && hex.size() == 2 && std::isxdigit(static_cast<unsigned char>(hex[0])) &&
         std::isxdigit(static_cast<unsigned char>(hex[1]))) {
    bytes.push_back(static_cast<uint8_t>(std::stoul(hex, nullptr, 16)));
  }
  return bytes;
}
