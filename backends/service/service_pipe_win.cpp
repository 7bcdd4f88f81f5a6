#include "backends/service/service_calls.h"
#include "backends/service/service_pipe.h"

namespace {

std::string Error(const char* what) {
  return std::string(what) + " " + std::to_string(GetLastError());
}

HANDLE OpenPipe(const ServicePipeCalls& calls, const char* pipe, DWORD waitMs, std::string* why) {
  const DWORD access = GENERIC_READ | GENERIC_WRITE;
  const DWORD flags = FILE_FLAG_OVERLAPPED;
  HANDLE handle = calls.createFile(pipe, access, 0, nullptr, OPEN_EXISTING, flags, nullptr);
  if (handle != INVALID_HANDLE_VALUE) return handle;
  if (!calls.waitNamedPipe(pipe, waitMs)) {
    *why = Error("no pipe, error");
    return INVALID_HANDLE_VALUE;
  }
  handle = calls.createFile(pipe, access, 0, nullptr, OPEN_EXISTING, flags, nullptr);
  if (handle == INVALID_HANDLE_VALUE) *why = Error("open failed, error");
  return handle;
}

// The write and the read of one transaction, waited for at most `waitMs`. Past it the I/O is
// cancelled, and its end is waited for before the reply buffer and the OVERLAPPED are left: the
// system writes to both until the I/O has finished.
PipeCallResult Exchange(const ServicePipeCalls& calls, HANDLE handle, const std::string& request,
                        uint8_t* reply, size_t size, DWORD waitMs, size_t* received,
                        std::string* why) {
  OVERLAPPED overlapped{};
  overlapped.hEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  if (overlapped.hEvent == nullptr) {
    *why = Error("no event for the transaction, error");
    return PipeCallResult::kFailed;
  }
  PipeCallResult result = PipeCallResult::kDelivered;
  const bool done =
      calls.transact(handle, const_cast<char*>(request.data()), static_cast<DWORD>(request.size()),
                     reply, static_cast<DWORD>(size), nullptr, &overlapped) != FALSE;
  if (!done && GetLastError() != ERROR_IO_PENDING) {
    *why = Error("transaction failed, error");  // ERROR_MORE_DATA too: the reply is not whole
    CloseHandle(overlapped.hEvent);
    return PipeCallResult::kFailed;
  }
  bool cancelled = false;
  if (!done && WaitForSingleObject(overlapped.hEvent, waitMs) != WAIT_OBJECT_0) {
    cancelled = calls.cancelIo(handle, &overlapped) != FALSE;  // false: it has just ended
  }
  DWORD got = 0;
  if (!calls.overlappedResult(handle, &overlapped, &got, TRUE)) {
    if (cancelled || GetLastError() == ERROR_OPERATION_ABORTED) {
      *why = "no reply within " + std::to_string(waitMs) + " ms, the transaction was cancelled";
      result = PipeCallResult::kUnanswered;
    } else {
      *why = Error("transaction failed, error");
      result = PipeCallResult::kFailed;
    }
  } else {
    *received = got <= size ? got : size;
  }
  CloseHandle(overlapped.hEvent);
  return result;
}

PipeCallResult Transact(const ServicePipeCalls& calls, HANDLE handle, DWORD servicePid,
                        const std::string& request, uint8_t* reply, size_t size, DWORD waitMs,
                        size_t* received, std::string* why) {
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
  return Exchange(calls, handle, request, reply, size, waitMs, received, why);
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
  const DWORD waitMs = ServicePipeWaitSeam().Current();
  HANDLE handle = OpenPipe(calls, pipe, waitMs, why);
  if (handle == INVALID_HANDLE_VALUE) return PipeCallResult::kFailed;
  const PipeCallResult result =
      Transact(calls, handle, servicePid, request, reply, size, waitMs, received, why);
  calls.closeHandle(handle);
  return result;
}
