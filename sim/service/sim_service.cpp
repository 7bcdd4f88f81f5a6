/*
 * Turns the service's pipe requests into answers from the lab. SimService is built once from a
 * LabFile, giving each service panel's port its own SimMonitor; Message, Write and Read then turn
 * one request's bytes into an Answer and one trace line each. Write and Read check the header
 * first, then let Unanswered apply the silent and hanging switches before the port's monitor is
 * reached. A port with no monitor gets a zero ack or an empty reply.
 */
#include "sim/service/sim_service.h"

#include <algorithm>

#include "platform/hvo_service.h"

namespace {

using hvo_service::kHeaderSize;
// The largest read reply, so that it fits in one pipe block.
constexpr size_t kMaxRead = hvo_service::kBlockSize - kHeaderSize;
constexpr size_t kShortReply = 5;

// Reads the index-th 32-bit word little-endian whatever the host order; e.g. bytes 02 01 00 00
// give 258. Callers read words only after checking n against kHeaderSize.
uint32_t Word(const uint8_t* bytes, int index) {
  const uint8_t* w = bytes + 4 * index;
  return static_cast<uint32_t>(w[0]) | static_cast<uint32_t>(w[1]) << 8 |
         static_cast<uint32_t>(w[2]) << 16 | static_cast<uint32_t>(w[3]) << 24;
}

bool Contains(const std::vector<uint32_t>& list, uint32_t value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

std::string Text(const uint8_t* bytes, size_t n) {
  return std::string(reinterpret_cast<const char*>(bytes), n);
}

}  // namespace

// ports_ ends as the highest panel port, e.g. panels on ports 1 and 3 give 3, and a panel whose
// monitor index is out of range still counts though it gets no monitor. Two panels on one port
// leave the later panel's monitor. A non-zero ports switch overrides the count.
SimService::SimService(const LabFile& lab, const std::string& tracePath)
    : switches_(lab.service), trace_(tracePath.empty() ? lab.trace : tracePath) {
  const std::vector<const LabMonitor*> monitors = lab.Monitors();
  for (const LabServicePanel& panel : lab.servicePanels) {
    if (panel.monitor < monitors.size())
      monitors_[panel.port] = std::make_unique<SimMonitor>(*monitors[panel.monitor]);
    ports_ = std::max(ports_, panel.port);
  }
  if (switches_.ports != 0) ports_ = switches_.ports;
}

// A pipe is off when its exact name ("message", "write" or "read") is in the lab's pipesOff list.
bool SimService::Listens(const std::string& pipe) const {
  return std::find(switches_.pipesOff.begin(), switches_.pipesOff.end(), pipe) ==
         switches_.pipesOff.end();
}

void SimService::Control(uint32_t code) {
  // operator[] starts an unseen code at 0, so its first control traces count=1.
  const uint32_t count = ++controls_[code];
  trace_.Write("service", "control " + std::to_string(code) + " count=" + std::to_string(count));
}

SimMonitor* SimService::MonitorOf(uint32_t port) const {
  const auto it = monitors_.find(port);
  return it == monitors_.end() ? nullptr : it->second.get();
}

bool SimService::IsSilent(uint32_t port) const { return Contains(switches_.silentPorts, port); }
bool SimService::IsShort(uint32_t port) const { return Contains(switches_.shortReplyPorts, port); }
bool SimService::IsHanging(uint32_t port) const { return Contains(switches_.hangingPorts, port); }

bool SimService::Unanswered(uint32_t port, const std::string& line, Answer* answer) {
  // Silent is checked first, so a port listed as both silent and hanging is silent.
  if (IsSilent(port)) {
    answer->silent = true;
    trace_.Write("service", line + " closed without reply");
    return true;
  }
  if (IsHanging(port)) {
    answer->hang = true;
    trace_.Write("service", line + " held without reply");
    return true;
  }
  return false;
}

std::string SimService::PortCountText() const {
  // The lab's enum reply is used as given, so it can be a wrong count or not a number at all.
  return switches_.hasEnumReply ? switches_.enumReply : std::to_string(ports_);
}

SimService::Answer SimService::Message(const uint8_t* request, size_t n) {
  const std::string text = Text(request, n);
  Answer answer;
  // Any other text, the empty message included, gets "OK".
  answer.reply = text == "EnumDisplays" ? PortCountText() : "OK";
  trace_.Write("service", "message \"" + text + "\" reply=\"" + answer.reply + "\"");
  return answer;
}

SimService::Answer SimService::Write(const uint8_t* request, size_t n) {
  Answer answer;
  // The payload length word must equal exactly the bytes after the header; e.g. a request of
  // kHeaderSize + 4 bytes must carry 4. A refused write is answered with an empty reply, not a
  // zero ack.
  if (n < kHeaderSize || Word(request, hvo_service::kHeaderPayloadLength) != n - kHeaderSize) {
    trace_.Write("service", "write refused: bad header (" + std::to_string(n) + " bytes)");
    return answer;
  }
  const uint32_t port = Word(request, hvo_service::kHeaderPort);
  const uint8_t* payload = request + kHeaderSize;
  const size_t length = n - kHeaderSize;
  std::string line = "write port=" + std::to_string(port) + " data=" + TraceHex(payload, length);
  if (Unanswered(port, line, &answer)) return answer;
  SimMonitor* monitor = MonitorOf(port);
  // The ack byte is 1 only when the port has a monitor and HostWrite accepts the payload.
  const bool acknowledged = monitor != nullptr && monitor->HostWrite(payload, length);
  answer.reply.assign(1, acknowledged ? '\x01' : '\x00');
  trace_.Write("service", line + " ack=" + (acknowledged ? "1" : "0"));
  return answer;
}

SimService::Answer SimService::Read(const uint8_t* request, size_t n) {
  Answer answer;
  if (n != kHeaderSize) {
    trace_.Write("service", "read refused: bad header (" + std::to_string(n) + " bytes)");
    return answer;
  }
  const uint32_t port = Word(request, hvo_service::kHeaderPort);
  const size_t length = std::min<size_t>(Word(request, hvo_service::kHeaderReadLength), kMaxRead);
  std::string line = "read port=" + std::to_string(port) + " length=" + std::to_string(length);
  if (Unanswered(port, line, &answer)) return answer;
  SimMonitor* monitor = MonitorOf(port);
  // No monitor or a zero length leaves the reply empty; it is still traced and sent.
  if (monitor != nullptr && length != 0) {
    std::string bytes(length, '\0');
    const size_t got = monitor->HostRead(reinterpret_cast<uint8_t*>(&bytes[0]), length);
    // The reply is cut to what HostRead gave, and a short-reply port keeps at most kShortReply of
    // it: 8 bytes read give 5, 3 give 3.
    bytes.resize(IsShort(port) ? std::min(got, kShortReply) : got);
    answer.reply = bytes;
  }
  trace_.Write("service", line + " reply=" +
                              TraceHex(reinterpret_cast<const uint8_t*>(answer.reply.data()),
                                       answer.reply.size()));
  return answer;
}
