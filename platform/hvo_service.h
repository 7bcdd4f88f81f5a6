// The maker's display service "HvoService", as our own declaration: its name with the service
// control manager, the user-defined control codes it accepts, its three message-type pipes and
// the 16-byte header in front of every write and read request (four little-endian 32-bit
// words: write 0, port, 0, payload length; read 0, port, requested length, 0).
#pragma once

#include <cstddef>
#include <cstdint>

namespace hvo_service {

constexpr const char* kServiceName = "HvoService";
constexpr const char* kMessagePipe = "\\\\.\\pipe\\HalvernOptics_Service_Quokka_Message";
constexpr const char* kWritePipe = "\\\\.\\pipe\\HalvernOptics_Service_Quokka_Write";
constexpr const char* kReadPipe = "\\\\.\\pipe\\HalvernOptics_Service_Quokka_Read";

constexpr uint32_t kControlWrite = 200;
constexpr uint32_t kControlRead = 201;
constexpr uint32_t kControlMessage = 202;

constexpr size_t kHeaderSize = 16;
constexpr int kHeaderPort = 1;           // word index of the service port
constexpr int kHeaderReadLength = 2;     // of a read's requested length
constexpr int kHeaderPayloadLength = 3;  // of a write's payload length
// A request is built in a block of this size: a payload takes at most kBlockSize - kHeaderSize.
constexpr size_t kBlockSize = 16384;

}  // namespace hvo_service
