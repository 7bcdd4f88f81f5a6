// The display service stand-in's state: the lab's service ports, each with the simulated monitor
// of its panel, and the answers of the three pipes. The write pipe's payload goes to the port's
// monitor, the read pipe returns the monitor's pending reply, the message pipe answers
// "EnumDisplays" with the port count; the lab's switches make it answer wrongly or not at all
// (silent ports close the pipe, hanging ports take the request and hold the pipe unanswered).
// Every transaction and every control code writes one trace line ("service ...").
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "sim/lab/lab_file.h"
#include "sim/lab/sim_monitor.h"
#include "sim/lab/trace.h"

class SimService {
 public:
  // What a pipe transaction gives back: a reply, the pipe closed without one (silent), or the
  // pipe held open without one until the client goes (hang).
  struct Answer {
    bool silent = false;
    bool hang = false;
    std::string reply;
  };

  // `tracePath` replaces the lab's trace when not empty.
  SimService(const LabFile& lab, const std::string& tracePath);

  Answer Message(const uint8_t* request, size_t n);
  Answer Write(const uint8_t* request, size_t n);
  Answer Read(const uint8_t* request, size_t n);
  // A control code the service handler accepted.
  void Control(uint32_t code);

  bool Listens(const std::string& pipe) const;
  const TraceWriter& Trace() const { return trace_; }

 private:
  SimMonitor* MonitorOf(uint32_t port) const;
  bool IsSilent(uint32_t port) const;
  bool IsHanging(uint32_t port) const;
  // The answer of a port that is silent or hanging, with its trace line; false for the others.
  bool Unanswered(uint32_t port, const std::string& line, Answer* answer);
  bool IsShort(uint32_t port) const;
  std::string PortCountText() const;

  LabService switches_;
  uint32_t ports_ = 0;
  std::map<uint32_t, std::unique_ptr<SimMonitor>> monitors_;  // by service port
  std::map<uint32_t, uint32_t> controls_;                     // the handler's thread only
  TraceWriter trace_;
};
