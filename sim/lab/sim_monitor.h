// A monitor on the DDC/CI bus. The host writes one message to I2C address 0x6E and reads the
// reply from 0x6F; the monitor answers Get VCP Feature, Set VCP Feature, Capabilities Request
// and Table Read, and plays the fault switches of its lab description. A read with nothing
// pending gets the null message (0x6E 0x80 checksum). Safe to call from several threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "sim/lab/lab_file.h"

// Faults of one capability segment that a lab file does not describe; tests set them on the
// monitor they build.
struct SimSegmentFaults {
  int32_t offset = -1;            // the segment they hit; -1: none
  uint32_t badChecksumReads = 0;  // its first replies carry a wrong checksum
  bool badCopiesDiffer = false;   // and each of those a different first data byte
  bool lengthBeyondRead = false;  // its replies claim length 0x7F (32 data bytes sent)
};

class SimMonitor {
 public:
  explicit SimMonitor(const LabMonitor& monitor);

  // One message as written after the address byte 0x6E: source 0x51, 0x80 | length, payload,
  // checksum (0x6E XOR every byte before it). Returns false when the monitor does not
  // acknowledge (no DDC/CI, "no answer" fault). A message with a bad frame or checksum is
  // acknowledged and ignored, as the DDC/CI standard asks.
  bool HostWrite(const uint8_t* bytes, size_t n);

  // Reads n bytes from 0x6F: 0x6E, 0x80 | length, payload, checksum (0x50 XOR every byte
  // before it), then zero filler. The pending reply is consumed. Returns the bytes delivered
  // (n), or 0 when the monitor does not acknowledge (no DDC/CI, "no answer" fault, or the last
  // request came before the "answer from attempt" one).
  size_t HostRead(uint8_t* out, size_t n);

  // The current value of a VCP code as Set VCP left it; false for a code not in the table.
  bool CurrentValue(uint8_t code, uint16_t* value) const;
  // Messages the host wrote with a valid frame and checksum (answered or not).
  uint32_t WriteCount() const;
  const std::vector<uint8_t>& Edid() const { return monitor_.edid; }
  void SetSegmentFaults(const SimSegmentFaults& faults);
  // Capabilities Requests answered, by offset.
  uint32_t CapabilityRequests(uint16_t offset) const;

 private:
  const LabVcpEntry* FindVcp(uint8_t code) const;
  void Answer(const uint8_t* payload, size_t n);
  void AnswerGetVcp(uint8_t code);
  void AnswerSetVcp(uint8_t code, uint16_t value);
  void AnswerCapabilities(uint16_t offset);
  void AnswerTableRead(uint8_t table, uint16_t offset);
  void SetReply(const std::vector<uint8_t>& payload, bool spoilChecksum = false);

  LabMonitor monitor_;
  mutable std::mutex mutex_;
  std::vector<uint8_t> reply_;  // framed reply waiting for the host; empty: none
  bool silent_ = false;         // the last request is left unanswered: reads are not acknowledged
  uint32_t writes_ = 0;
  uint32_t replies_ = 0;
  SimSegmentFaults segmentFaults_;
  std::vector<uint32_t> capabilityRequests_;  // by offset
};

// DDC/CI opcodes the simulated monitor knows.
namespace ddcci {
constexpr uint8_t kHostAddress = 0x51;
constexpr uint8_t kMonitorWrite = 0x6E;
constexpr uint8_t kMonitorRead = 0x6F;
constexpr uint8_t kVirtualHost = 0x50;
constexpr uint8_t kGetVcp = 0x01;
constexpr uint8_t kGetVcpReply = 0x02;
constexpr uint8_t kSetVcp = 0x03;
constexpr uint8_t kTableRead = 0xE2;
constexpr uint8_t kCapabilitiesReply = 0xE3;
constexpr uint8_t kTableReadReply = 0xE4;
constexpr uint8_t kCapabilitiesRequest = 0xF3;
constexpr size_t kMaxSegment = 32;
}  // namespace ddcci
