/*
 * Emulates the monitor side of DDC/CI over its own copy of the lab's monitor description.
 * HostWrite checks a message's frame and checksum, counts it and dispatches the payload to an
 * Answer handler, which frames a reply through SetReply into reply_. HostRead hands that reply out
 * once, or the null message when none is pending. Set VCP changes only the copied table, which
 * CurrentValue reports. HostWrite, HostRead, CurrentValue, WriteCount, SetSegmentFaults and
 * CapabilityRequests lock mutex_, and the handlers run only inside HostWrite's lock. The lab's
 * fault switches and SimSegmentFaults alter acknowledgement, checksums, lengths and echoed codes
 * along the way.
 */
#include "sim/lab/sim_monitor.h"

#include <algorithm>

using namespace ddcci;

SimMonitor::SimMonitor(const LabMonitor& monitor) : monitor_(monitor) {}

const LabVcpEntry* SimMonitor::FindVcp(uint8_t code) const {
  for (const LabVcpEntry& e : monitor_.vcp) {
    if (e.code == code) return &e;
  }
  return nullptr;
}

bool SimMonitor::CurrentValue(uint8_t code, uint16_t* value) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const LabVcpEntry* e = FindVcp(code);
  if (e == nullptr) return false;
  *value = e->current;
  return true;
}

uint32_t SimMonitor::WriteCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return writes_;
}

bool SimMonitor::HostWrite(const uint8_t* bytes, size_t n) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Not acknowledging returns before touching state, so an earlier pending reply and the silent
  // flag stay as they were.
  if (!monitor_.ddcci || monitor_.faults.noAnswer) return false;
  // A new write drops any unread reply before validation, so a read after a malformed message gets
  // the null message.
  reply_.clear();
  silent_ = false;
  if (bytes == nullptr || n < 3 || bytes[0] != kHostAddress || (bytes[1] & 0x80) == 0) return true;
  const size_t length = bytes[1] & 0x7F;
  if (n < length + 3) return true;
  // The sum starts at 0x6E, the address not present in bytes; for 51 82 01 10 it is 0xAC.
  uint8_t sum = kMonitorWrite;
  for (size_t i = 0; i < length + 2; ++i) sum ^= bytes[i];
  if (sum != bytes[length + 2]) return true;
  ++writes_;
  // Valid writes count from 1: with answerFromAttempt 3, the first two requests stay silent and
  // the third is answered.
  if (writes_ < monitor_.faults.answerFromAttempt) {
    silent_ = true;  // not ready yet: the reads after this request go unacknowledged
    return true;
  }
  Answer(bytes + 2, length);
  return true;
}

void SimMonitor::Answer(const uint8_t* p, size_t n) {
  // A payload too short for its opcode gets no reply, so the next read returns the null message.
  if (n == 0) return;
  switch (p[0]) {
    case kGetVcp:
      if (n >= 2) AnswerGetVcp(p[1]);
      break;
    case kSetVcp:
      if (n >= 4) AnswerSetVcp(p[1], static_cast<uint16_t>((p[2] << 8) | p[3]));
      break;
    case kCapabilitiesRequest:
      if (n >= 3) AnswerCapabilities(static_cast<uint16_t>((p[1] << 8) | p[2]));
      break;
    case kTableRead:
      if (n >= 4) AnswerTableRead(p[1], static_cast<uint16_t>((p[2] << 8) | p[3]));
      break;
    default:
      break;  // unknown requests get no reply
  }
}

void SimMonitor::AnswerGetVcp(uint8_t code) {
  uint8_t result = 0;
  uint8_t type = 0;
  uint16_t maximum = 0;
  uint16_t current = 0;
  // A code in the table wins, and 0xDF is synthesised only when the table lacks it; any other code
  // answers result 1 with zero type and values.
  if (const LabVcpEntry* e = FindVcp(code)) {
    type = e->type;
    maximum = e->maximum;
    current = e->current;
  } else if (code == 0xDF) {
    // The version as the SDK reads it: major in the current value's high byte, minor in the
    // low bytes of both values.
    maximum = monitor_.mccsMinor;
    current = static_cast<uint16_t>((monitor_.mccsMajor << 8) | monitor_.mccsMinor);
  } else {
    result = 1;
  }
  if (monitor_.faults.resultCodeOne) result = 1;
  const uint8_t echoed = monitor_.faults.wrongCode ? static_cast<uint8_t>(code + 1) : code;
  SetReply({kGetVcpReply, result, echoed, type, static_cast<uint8_t>(maximum >> 8),
            static_cast<uint8_t>(maximum & 0xFF), static_cast<uint8_t>(current >> 8),
            static_cast<uint8_t>(current & 0xFF)});
}

void SimMonitor::AnswerSetVcp(uint8_t code, uint16_t value) {
  for (LabVcpEntry& e : monitor_.vcp) {
    // Every entry with the code is updated; a code not in the table is ignored.
    if (e.code == code) e.current = value;
  }
  // Set VCP has no reply; a read afterwards gets the null message.
}

void SimMonitor::AnswerCapabilities(uint16_t offset) {
  const std::string& caps = monitor_.capabilities;
  std::vector<uint8_t> payload = {kCapabilitiesReply, static_cast<uint8_t>(offset >> 8),
                                  static_cast<uint8_t>(offset & 0xFF)};
  // Up to 32 bytes from offset on; past the end the payload holds only the offset. With
  // endlessCapabilities the text wraps through at % size, so a 40-byte text at offset 32 still
  // yields 32 bytes.
  if (!caps.empty() && (offset < caps.size() || monitor_.faults.endlessCapabilities)) {
    for (size_t i = 0; i < kMaxSegment; ++i) {
      const size_t at = static_cast<size_t>(offset) + i;
      if (at >= caps.size() && !monitor_.faults.endlessCapabilities) break;
      payload.push_back(static_cast<uint8_t>(caps[at % caps.size()]));
    }
  }
  // Requests for every offset are counted, fault-free or not, with the vector grown on demand.
  if (capabilityRequests_.size() <= offset) capabilityRequests_.resize(offset + 1u, 0);
  const uint32_t request = ++capabilityRequests_[offset];
  if (segmentFaults_.offset != static_cast<int32_t>(offset)) return SetReply(payload);
  // request counts from 1, so with badChecksumReads 2 the first two replies for that offset are
  // spoiled and the third is good.
  const bool bad = request <= segmentFaults_.badChecksumReads;
  if (bad && segmentFaults_.badCopiesDiffer && payload.size() > 3)
    payload[3] = static_cast<uint8_t>(payload[3] ^ request);
  SetReply(payload, bad);
  // Overwritten after framing, so the checksum covers the true length byte, not the 0xFF sent.
  if (segmentFaults_.lengthBeyondRead) reply_[1] = 0xFF;
}

void SimMonitor::SetSegmentFaults(const SimSegmentFaults& faults) {
  std::lock_guard<std::mutex> lock(mutex_);
  segmentFaults_ = faults;
}

uint32_t SimMonitor::CapabilityRequests(uint16_t offset) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return offset < capabilityRequests_.size() ? capabilityRequests_[offset] : 0;
}

void SimMonitor::AnswerTableRead(uint8_t table, uint16_t offset) {
  std::vector<uint8_t> payload = {kTableReadReply, static_cast<uint8_t>(offset >> 8),
                                  static_cast<uint8_t>(offset & 0xFF)};
  const auto it = monitor_.tables.find(table);
  if (it != monitor_.tables.end()) {
    const std::vector<uint8_t>& data = it->second;
    // At most 32 data bytes; an unknown table or an offset past the data gives just the opcode and
    // offset.
    for (size_t at = offset; at < data.size() && payload.size() < 3 + kMaxSegment; ++at) {
      payload.push_back(data[at]);
    }
  }
  SetReply(payload);
}

void SimMonitor::SetReply(const std::vector<uint8_t>& payload, bool spoilChecksum) {
  // Counts every framed reply, so badChecksumOnce spoils only the first reply this monitor ever
  // frames.
  ++replies_;
  uint8_t length = static_cast<uint8_t>(payload.size());
  // The claimed length grows by one without an extra byte being added.
  if (monitor_.faults.corruptLength) ++length;
  reply_.clear();
  reply_.reserve(payload.size() + 3);
  reply_.push_back(kMonitorWrite);
  reply_.push_back(static_cast<uint8_t>(0x80 | (length & 0x7F)));
  for (uint8_t b : payload) reply_.push_back(b);
  // Starts at 0x50 and covers 0x6E, the length byte and the payload.
  uint8_t sum = kVirtualHost;
  for (uint8_t b : reply_) sum ^= b;
  const bool bad = spoilChecksum || monitor_.faults.badChecksumAlways ||
                   (monitor_.faults.badChecksumOnce && replies_ == 1);
  reply_.push_back(bad ? static_cast<uint8_t>(sum ^ 0xFF) : sum);
}

size_t SimMonitor::HostRead(uint8_t* out, size_t n) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!monitor_.ddcci || monitor_.faults.noAnswer || silent_ || out == nullptr) return 0;
  std::vector<uint8_t> reply;
  reply.swap(reply_);
  if (reply.empty())
    reply = {kMonitorWrite, 0x80, static_cast<uint8_t>(kVirtualHost ^ kMonitorWrite ^ 0x80)};
  // A short buffer truncates the reply and a longer one gets zero filler; either way the reply is
  // consumed and n is returned.
  std::fill(out, out + n, 0);
  std::copy(reply.begin(), reply.begin() + static_cast<std::ptrdiff_t>(std::min(n, reply.size())),
            out);
  return n;
}
