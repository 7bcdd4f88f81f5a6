#include "backends/service/service_calls.h"
#include "backends/service/service_pipe.h"

namespace {

std::string Error(const char* what) {
  return std::string(what) + " " + std::to_string(GetLastError());
}

HANDLE OpenPipe(const ServicePipeCalls& calls, const char* pipe, std::string* why) {
  const DWORD access = GENERIC_READ | GENERIC_WRITE;
  HANDLE handle = calls.createFile(pipe, access, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (handle != INVALID_HANDLE_VALUE) return handle;
  if (!calls.waitNamedPipe(pipe, kServicePipeWaitMs)) {
    *why = Error("no pipe, error");
    return INVALID_HANDLE_VALUE;
  }
  handle = calls.createFile(pipe, access, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (handle == INVALID_HANDLE_VALUE) *why = Error("open failed, error");
  return handle;
}

PipeCallResult Transact(const ServicePipeCalls& calls, HANDLE handle, DWORD servicePid,
                        const std::string& request, uint8_t* reply, size_t size, size_t* received,
                        std::string* why) {
  ULONG server = 0;
  if (!calls.serverProcessId(handle, &server)) {
    *why = Error("server process unknown, error");
    return PipeCallResult::kRefused;
  }
  if (server != servicePid) {
    *why = "server process " + std::to_string(server) + " is not the service's " +
           std::to_string(servicePid);
    return PipeCallResult::kRefused;
  }
  DWORD mode = PIPE_READMODE_MESSAGE;
  if (!calls.setHandleState(handle, &mode, nullptr, nullptr)) {
    *why = Error("message mode refused, error");
    return PipeCallResult::kFailed;
  }
  DWORD got = 0;
  if (!calls.transact(handle, const_cast<char*>(request.data()), static_cast<DWORD>(request.size()),
                      reply, static_cast<DWORD>(size), &got, nullptr)) {
    *why = Error("transaction failed, error");  // ERROR_MORE_DATA too: the reply is not whole
    return PipeCallResult::kFailed;
  }
  *received = got <= size ? got : size;
  return PipeCallResult::kDelivered;
}

}  // namespace

PipeCallResult TransactServicePipe(const char* pipe, DWORD servicePid, const std::string& request,
                                   uint8_t* reply, size_t size, size_t* received,
                                   std::string* why) {
  *received = 0;
  if (servicePid == 0) {
    *why = "the service is not running";
    return PipeCallResult::kRefused;
  }
  const ServicePipeCalls& calls = ServicePipeSeam().Current();
  HANDLE handle = OpenPipe(calls, pipe, why);
  if (handle == INVALID_HANDLE_VALUE) return PipeCallResult::kFailed;
  const PipeCallResult result =
      Transact(calls, handle, servicePid, request, reply, size, received, why);
  calls.closeHandle(handle);
  return result;
}
