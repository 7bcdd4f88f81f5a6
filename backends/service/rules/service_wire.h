// The display service's wire, as pure functions over bytes: the pipe names and control codes,
// the 16-byte headers of the write and read pipes, the DDC/CI checksum the back-end appends,
// the port count the "EnumDisplays" message answers and the rule that ties a panel to a port
// by its serial table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/hvo_service.h"

namespace service_wire {

using hvo_service::kBlockSize;
using hvo_service::kControlMessage;
using hvo_service::kControlRead;
using hvo_service::kControlWrite;
using hvo_service::kHeaderSize;
using hvo_service::kMessagePipe;
using hvo_service::kReadPipe;
using hvo_service::kServiceName;
using hvo_service::kWritePipe;

constexpr size_t kMaxPayload = kBlockSize - kHeaderSize;  // 16368
constexpr size_t kMessageReplySize = 30;
constexpr size_t kPortCountBuffer = 128;
constexpr size_t kPortCountReplyMax = kPortCountBuffer - 1;  // room for the terminator
constexpr int kMaxPorts = 8;

// DDC/CI destination address the checksum starts from, and the read address a read buffer
// starts with.
constexpr uint8_t kChecksumSeed = 0x6E;
constexpr uint8_t kReadAddress = 0x6F;

// Table Read of table 0xA0 (the panel's serial text) at offset 0, with its checksum.
constexpr uint8_t kTableReadRequest[7] = {0x51, 0x84, 0xE2, 0xA0, 0x00, 0x00, 0xF9};
constexpr size_t kTableReplySize = 16;
constexpr size_t kTableTextOffset = 5;
constexpr size_t kTableTextLength = 11;
// A table reply shorter than this carries no text at all.
constexpr size_t kMinTableReply = kTableTextOffset + 1;

// 0, service port, 0, payload length (little-endian words) followed by the payload. False (out
// untouched) for a payload above kMaxPayload.
bool BuildWriteRequest(uint32_t port, const uint8_t* payload, size_t n, std::string* request);
// 0, service port, requested length, 0.
std::string BuildReadRequest(uint32_t port, uint32_t length);
// The words of a header; false when fewer than kHeaderSize bytes are given.
bool ParseHeader(const uint8_t* bytes, size_t n, uint32_t words[4]);

// 0x6E XOR every byte.
uint8_t Checksum(const uint8_t* bytes, size_t n);

// The port count of an "EnumDisplays" reply of `n` bytes (at most kPortCountReplyMax are
// looked at, up to the first NUL; no terminator needed). The reply is read as a decimal number
// the way the ini files' numbers are: leading white space skipped, then the digits, whatever
// follows them ignored ("2\r\n", " 2" and "2x" are 2). A number 0..8 is the count; 9 and more,
// a reply that does not start with a digit after its white space (a sign included) and an
// empty one give 0.
int PortCountFromReply(const char* reply, size_t n);

// The table text of a Table Read reply of `received` bytes: bytes 5 to 15, up to the first NUL,
// cut to what was received.
std::string TableText(const uint8_t* reply, size_t received);
// A port's table names a panel when both texts are non-empty and one begins with the other.
bool TableMatchesSerial(const std::string& table, const std::string& serial);

}  // namespace service_wire
