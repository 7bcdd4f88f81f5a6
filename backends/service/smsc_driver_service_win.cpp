// The service side of CSMSCDriver: the wake-up through the service control manager, the three
// pipes and the service lock.
#include <cstring>

#include "backends/service/rules/service_wire.h"
#include "backends/service/service_calls.h"
#include "backends/service/service_pipe.h"
#include "backends/service/smsc_driver.h"
#include "sdk/sdk_log.h"
#include "sdk/sdk_sleep.h"

// Signals a Windows service through the service control manager and then trades a request for a
// reply over one of three named pipes, and also keeps the process-wide count of service locks held
// in this atomic. SignalService sends a user-defined control code and returns the service's
// process id, or 0 when it is not running. CallPipe signals once, then retries the pipe
// transaction, and the message, write and read wrappers only build requests and size buffers for
// it. LockService sends "Lock" on every call, and UnlockService sends "GPIO12_0" once the count
// falls to zero.
std::atomic<int32_t> g_serviceLockCount{0};

namespace {

// A pipe try that is neither delivered, refused nor unanswered is retried, with a kRetryWaitMs
// sleep after each such try, including the tenth; the worst case is 10 tries and 100 ms of
// waiting.
constexpr int kPipeTries = 10;
constexpr uint32_t kRetryWaitMs = 10;

// The running service's process id; 0 when it is not running.
DWORD RunningProcessId(const ServiceControlCalls& calls, SC_HANDLE service) {
  SERVICE_STATUS_PROCESS status{};
  DWORD needed = 0;
  // A failed status query is reported the same way as a stopped service, as process id 0.
  if (!calls.queryStatusEx(service, SC_STATUS_PROCESS_INFO, reinterpret_cast<LPBYTE>(&status),
                           sizeof(status), &needed))
    return 0;
  // Only SERVICE_RUNNING yields a process id, so a service that is still starting or is stopping
  // also gives 0.
  return status.dwCurrentState == SERVICE_RUNNING ? status.dwProcessId : 0;
}

}  // namespace

// A failed control is only logged. The status is still queried, so the result tells whether the
// service runs, not whether it took the code. Both handles are closed on every path that opened
// them.
DWORD CSMSCDriver::SignalService(uint32_t code) {
  const ServiceControlCalls& calls = ServiceControlSeam().Current();
  const char* where = "CSMSCDriver::SignalService";
  SC_HANDLE manager = calls.openManager(nullptr, nullptr, SC_MANAGER_CONNECT);
  if (manager == nullptr) {
    SdkPrint("[%s][%s] Open SCM failed with error %u", ApiName().c_str(), where,
             static_cast<unsigned>(GetLastError()));
    return 0;
  }
  SC_HANDLE service = calls.openService(manager, service_wire::kServiceName,
                                        SERVICE_USER_DEFINED_CONTROL | SERVICE_QUERY_STATUS);
  if (service == nullptr) {
    SdkPrint("[%s][%s] Open SCM failed with error %u", ApiName().c_str(), where,
             static_cast<unsigned>(GetLastError()));
    calls.closeHandle(manager);
    return 0;
  }
  SERVICE_STATUS status{};
  if (!calls.control(service, code, &status)) {
    SdkPrint("[%s][%s] Control Service failed with error %u", ApiName().c_str(), where,
             static_cast<unsigned>(GetLastError()));
  }
  const DWORD pid = RunningProcessId(calls, service);
  if (pid == 0) SdkPrint("[%s][%s] the service is not running\n", ApiName().c_str(), where);
  calls.closeHandle(service);
  calls.closeHandle(manager);
  return pid;
}

// The service is signalled once, before all tries, and its process id is handed to every pipe
// transaction. `why` keeps the reason from the latest try for the final log.
bool CSMSCDriver::CallPipe(const char* pipe, uint32_t code, const std::string& request,
                           uint8_t* reply, size_t size, size_t* received, const char* where) {
  *received = 0;
  const DWORD pid = SignalService(code);
  std::string why;
  for (int attempt = 0; attempt < kPipeTries; ++attempt) {
    const PipeCallResult result =
        TransactServicePipe(pipe, pid, request, reply, size, received, &why);
    if (result == PipeCallResult::kDelivered) {
      SdkPrint("[%s][%s] SUCCESS(retry=%d)\n", ApiName().c_str(), where, attempt);
      return true;
    }
    if (result == PipeCallResult::kRefused) {
      SdkPrint("[%s][%s] refused: %s\n", ApiName().c_str(), where, why.c_str());
      return false;
    }
    if (result == PipeCallResult::kUnanswered) {
      // The service may have taken the request already: it is not sent again.
      SdkPrint("[%s][%s] %s: %s, not tried again\n", ApiName().c_str(), where, pipe, why.c_str());
      return false;
    }
    // Any other result counts as retryable: wait, then try the same request again.
    SdkSleep(kRetryWaitMs);
  }
  SdkPrint("[%s][%s] %s\n", ApiName().c_str(), where, why.c_str());
  return false;
}

int CSMSCDriver::WriteMessageToService(const char* text) {
  const char* where = "CSMSCDriver::WriteMessageToService";
  if (text == nullptr) return 0;
  SdkPrint("[%s][%s] \"%s\".", ApiName().c_str(), where, text);
  uint8_t reply[service_wire::kMessageReplySize] = {};
  size_t received = 0;
  if (CallPipe(service_wire::kMessagePipe, service_wire::kControlMessage, text, reply,
               sizeof(reply), &received, where))
    return 1;
  SdkPrint("[%s][%s] Writing Message Failed\n.\n", ApiName().c_str(), where);
  return 0;
}

// Sends the fixed request "EnumDisplays" and treats the reply as text. Only size - 1 bytes are
// offered to the pipe, and the buffer is zeroed first, so a terminator always fits.
int CSMSCDriver::WriteMessageToService(char* reply, size_t size) {
  const char* where = "CSMSCDriver::WriteMessageToService";
  if (reply == nullptr || size == 0) return 0;
  std::memset(reply, 0, size);
  SdkPrint("[%s][%s] \"%s\".\n", ApiName().c_str(), where, "EnumDisplays");
  size_t received = 0;
  if (!CallPipe(service_wire::kMessagePipe, service_wire::kControlMessage, "EnumDisplays",
                reinterpret_cast<uint8_t*>(reply), size - 1, &received, where)) {
    SdkPrint("[%s][%s] Writing Message Failed\n.\n", ApiName().c_str(), where);
    return 0;
  }
  // For example, with size 64 and 10 bytes received, reply[10] becomes 0. The clamp keeps the
  // index at most size - 1.
  reply[received < size ? received : size - 1] = '\0';
  return 1;
}

// *size is in/out: it is the reply capacity on entry (0 when reply is null) and the bytes received
// on exit, or 0 on any failure.
int CSMSCDriver::WriteToService(int port, const uint8_t* payload, size_t n, uint8_t* reply,
                                size_t* size) {
  const char* where = "CSMSCDriver::WriteToService";
  if (size == nullptr) return 0;
  std::string request;
  // An oversized payload is rejected here, before the service is signalled at all.
  if (!service_wire::BuildWriteRequest(static_cast<uint32_t>(port), payload, n, &request)) {
    SdkPrint("[%s][%s] payload of %u bytes refused: at most %u fit\n", ApiName().c_str(), where,
             static_cast<unsigned>(n), static_cast<unsigned>(service_wire::kMaxPayload));
    *size = 0;
    return 0;
  }
  size_t received = 0;
  if (!CallPipe(service_wire::kWritePipe, service_wire::kControlWrite, request, reply,
                reply != nullptr ? *size : 0, &received, where)) {
    *size = 0;
    SdkPrint("[%s][%s] Failed", ApiName().c_str(), where);
    return 0;
  }
  *size = received;
  return 1;
}

// *length is the byte count to read on entry and the count received on exit. Counts above
// kMaxPayload and failed calls leave it unchanged.
int CSMSCDriver::ReadFromService(int port, uint8_t* buffer, size_t* length) {
  const char* where = "CSMSCDriver::ReadFromService";
  if (buffer == nullptr || length == nullptr || *length > service_wire::kMaxPayload) return 0;
  const std::string request =
      service_wire::BuildReadRequest(static_cast<uint32_t>(port), static_cast<uint32_t>(*length));
  size_t received = 0;
  if (!CallPipe(service_wire::kReadPipe, service_wire::kControlRead, request, buffer, *length,
                &received, where)) {
    SdkPrint("[%s][%s] Failed", ApiName().c_str(), where);
    return 0;
  }
  *length = received;
  return 1;
}

// Nested locks each send "Lock"; only the count tells how deep the nesting is.
void CSMSCDriver::LockService() {
  const int32_t count = ++g_serviceLockCount;
  SdkPrint("[%s][%s] %d\n", ApiName().c_str(), "CSMSCDriver::Lock", static_cast<int>(count));
  WriteMessageToService("Lock");
}

// An unlock without a matching lock would drive the count negative, so the count is forced back to
// 0. For example, Lock, Lock, Unlock leaves 1 and sends nothing, and the next Unlock reaches 0 and
// sends "GPIO12_0". The result is always 1.
int CSMSCDriver::UnlockService() {
  const int32_t count = --g_serviceLockCount;
  SdkPrint("[%s][%s] %d\n", ApiName().c_str(), "CSMSCDriver::Unlock", static_cast<int>(count));
  if (count <= 0) {
    g_serviceLockCount = 0;
    WriteMessageToService("GPIO12_0");
  }
  return 1;
}
