/*
 * Implements the service wire rules without any I/O. Headers are four 32-bit words, written least
 * significant byte first and read back the same way, and the checksum is an XOR fold. Replies are
 * read within the given length and up to the first NUL. A bad reply yields 0 or an empty string
 * rather than an error.
 */
#include "backends/service/rules/service_wire.h"

#include <cstring>

namespace service_wire {

namespace {

void PutWord(std::string* out, uint32_t value) {
  // Byte i holds bits 8i to 8i+7, so 0x00000102 is written as 02 01 00 00.
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::string Header(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  std::string header;
  header.reserve(kHeaderSize);
  PutWord(&header, a);
  PutWord(&header, b);
  PutWord(&header, c);
  PutWord(&header, d);
  return header;
}

// White space as a decimal read skips it in the "C" locale.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool BuildWriteRequest(uint32_t port, const uint8_t* payload, size_t n, std::string* request) {
  if (n > kMaxPayload || (payload == nullptr && n != 0)) return false;
  std::string built = Header(0, port, 0, static_cast<uint32_t>(n));
  if (n != 0) built.append(reinterpret_cast<const char*>(payload), n);
  *request = std::move(built);
  return true;
}

std::string BuildReadRequest(uint32_t port, uint32_t length) { return Header(0, port, length, 0); }

bool ParseHeader(const uint8_t* bytes, size_t n, uint32_t words[4]) {
  if (bytes == nullptr || n < kHeaderSize) return false;
  for (int w = 0; w < 4; ++w) {
    words[w] = 0;
    // Byte 4w+3 is taken first and shifted up, so 02 01 00 00 reads back as 0x102.
    for (int i = 3; i >= 0; --i) words[w] = (words[w] << 8) | bytes[4 * w + i];
  }
  return true;
}

uint8_t Checksum(const uint8_t* bytes, size_t n) {
  uint8_t sum = kChecksumSeed;
  for (size_t i = 0; i < n; ++i) sum ^= bytes[i];
  return sum;
}

int PortCountFromReply(const char* reply, size_t n) {
  if (reply == nullptr) return 0;
  if (n > kPortCountReplyMax) n = kPortCountReplyMax;
  // The scan stops at the first NUL or at the cap, so an unterminated reply is still read within
  // bounds.
  const size_t length = strnlen(reply, n);
  size_t i = 0;
  while (i < length && IsSpace(reply[i])) ++i;
  if (i == length || !IsDigit(reply[i])) return 0;  // no number
  int value = 0;
  for (; i < length && IsDigit(reply[i]); ++i) {
    value = value * 10 + (reply[i] - '0');
    // The check runs after each digit, so "10" gives 0 at its second digit, and a long run of
    // digits can never overflow int.
    if (value > kMaxPorts) return 0;  // too many, however many digits follow
  }
  return value;
}

std::string TableText(const uint8_t* reply, size_t received) {
  // This guard also keeps end - kTableTextOffset above zero below.
  if (reply == nullptr || received <= kTableTextOffset) return "";
  size_t end = kTableTextOffset + kTableTextLength;
  if (end > received) end = received;
  const char* text = reinterpret_cast<const char*>(reply) + kTableTextOffset;
  return std::string(text, strnlen(text, end - kTableTextOffset));
}

bool TableMatchesSerial(const std::string& table, const std::string& serial) {
  if (table.empty() || serial.empty()) return false;
  // The match is a prefix test either way round. Table "AB12" matches serial "AB1234", and table
  // "AB1234" matches serial "AB12".
  return serial.compare(0, table.size(), table) == 0 ||
         table.compare(0, serial.size(), serial) == 0;
}

}  // namespace service_wire
