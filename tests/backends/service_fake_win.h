// A display service played in the test process through the service back-end's three seams:
// the service control manager (registered, running, its process id, the control codes it
// receives), the pipes (one scripted answer per pipe and service port, the process serving
// them) and SetupAPI's monitor class (one registry key per monitor device with its EDID). Every
// call is recorded as one event line, in order.
#pragma once

#include <windows.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "backends/service/rules/service_wire.h"
#include "backends/service/service_calls.h"
#include "sdk/sdk_log.h"
#include "sdk/sdk_sleep.h"
#include "tests/support/scoped_environment_win.h"
#include "tests/support/scoped_replacement.h"
#include "tests/support/temp_dir.h"

struct FakeServiceState {
  // The service.
  bool managerOpens = true;
  bool registered = true;
  bool running = true;
  DWORD servicePid = 4242;
  DWORD pipeServerPid = 4242;
  // The pipes: an answer per request. Absent: the transaction fails. A reply longer than the
  // caller's buffer fails the transaction with ERROR_MORE_DATA, as a message pipe does.
  std::string enumReply = "2";
  std::map<int, std::string> writeReplies;  // by service port
  std::map<int, std::string> readReplies;   // by service port; "" delivers nothing
  std::vector<std::string> pipesAbsent;     // pipe names that cannot be opened
  // Pipe names whose transactions take the request and stay pending: for ever (hanging, until
  // cancelled), or until just past the wait, ending with their answer as the cancel comes (late).
  std::vector<std::string> pipesHanging;
  std::vector<std::string> pipesLate;
  // Pipe names whose pending transactions the cancel cannot stop (it fails with
  // ERROR_INVALID_HANDLE and the I/O runs on).
  std::vector<std::string> pipesUncancellable;
  // The monitor class: one EDID per device ("" for a device without one).
  std::vector<std::vector<uint8_t>> deviceEdids;

  // What happened: "service open", "control 202", "message Lock", "write 2 51 82 ..",
  // "read 2 16", "open set", "destroy set", "cancel PIPE", "result PIPE wait=1", "close PIPE"...
  std::vector<std::string> events;
  std::vector<DWORD> replyBufferSizes;  // the reply size of each transaction
  std::vector<DWORD> openFlags;         // the flags of each pipe opened
  bool waitedOnLiveIo = false;          // a result was waited for while its I/O still ran
  std::vector<uint32_t> sleeps;
  std::vector<std::string> logLines;
};

class FakeServiceTest : public ::testing::Test {
 protected:
  FakeServiceTest();
  ~FakeServiceTest() override;

  // Events that start with `prefix`.
  std::vector<std::string> Events(const std::string& prefix) const;
  bool Logged(const std::string& part) const;
  // A 128-byte EDID of PnP id `pnpId` with `serial` in its serial descriptor.
  static std::vector<uint8_t> Edid(const char* pnpId, uint16_t product, const std::string& serial);
  // A Table Read reply of 16 bytes carrying `text` at bytes 5 to 15.
  static std::string TableReply(const std::string& text);

  FakeServiceState& fake();

 private:
  FakeServiceState state_;
  TempDir dir_;
  ScopedEnvironmentVariable printd_;
  ScopedReplacement<ServiceControlCalls> control_;
  ScopedReplacement<ServicePipeCalls> pipes_;
  ScopedReplacement<MonitorDeviceCalls> devices_;
  ScopedReplacement<SdkSleepFunction> sleep_;
  ScopedReplacement<SdkLogSink> sink_;
};
