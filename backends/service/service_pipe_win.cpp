#include <algorithm>
#include <memory>
#include <vector>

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

// What the system writes to while a transaction runs: its OVERLAPPED (with the event that
// signals its end) and the reply. Held apart from the caller's buffer, so that a transaction
// whose cancel fails can be left these and still run, while the call ends.
struct PipeIo {
  explicit PipeIo(size_t size) : reply(size) {}
  ~PipeIo() {
    if (overlapped.hEvent != nullptr) CloseHandle(overlapped.hEvent);
  }
  OVERLAPPED overlapped{};
  std::vector<uint8_t> reply;
};

// A transaction that did not end within the wait: cancelled, and its end waited for. When the
// cancel fails (other than for an I/O that has just ended) the end may never come: one look
// without waiting, and if it still runs, its buffers are left to it (`abandoned`).
bool EndLateIo(const ServicePipeCalls& calls, HANDLE handle, PipeIo* io, DWORD* got,
               bool* cancelled, bool* abandoned, std::string* why) {
  *cancelled = calls.cancelIo(handle, &io->overlapped) != FALSE;
  if (*cancelled || GetLastError() == ERROR_NOT_FOUND)
    return calls.overlappedResult(handle, &io->overlapped, got, TRUE) != FALSE;
  const std::string cancelError = Error("the cancel failed, error");
  if (calls.overlappedResult(handle, &io->overlapped, got, FALSE)) return true;
  if (GetLastError() != ERROR_IO_INCOMPLETE) return false;
  *why = cancelError + "; the transaction still runs and is left to end on its own";
  *abandoned = true;
  return false;
}

// The write and the read of one transaction, waited for at most `waitMs`. Past it the I/O is
// cancelled, and its end is waited for before the reply buffer and the OVERLAPPED are left: the
// system writes to both until the I/O has finished.
PipeCallResult Exchange(const ServicePipeCalls& calls, HANDLE handle, const std::string& request,
                        uint8_t* reply, size_t size, DWORD waitMs, size_t* received,
                        std::string* why) {
  auto io = std::make_unique<PipeIo>(size);
  io->overlapped.hEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  if (io->overlapped.hEvent == nullptr) {
    *why = Error("no event for the transaction, error");
    return PipeCallResult::kFailed;
  }
  const bool done =
      calls.transact(handle, const_cast<char*>(request.data()), static_cast<DWORD>(request.size()),
                     io->reply.data(), static_cast<DWORD>(size), nullptr, &io->overlapped) != FALSE;
  if (!done && GetLastError() != ERROR_IO_PENDING) {
    *why = Error("transaction failed, error");  // ERROR_MORE_DATA too: the reply is not whole
    return PipeCallResult::kFailed;
  }
  DWORD got = 0;
  bool cancelled = false, abandoned = false, ended = false;
  if (done || WaitForSingleObject(io->overlapped.hEvent, waitMs) == WAIT_OBJECT_0) {
    ended = calls.overlappedResult(handle, &io->overlapped, &got, TRUE) != FALSE;
  } else {
    ended = EndLateIo(calls, handle, io.get(), &got, &cancelled, &abandoned, why);
  }
  if (abandoned) {
    io.release();  // the system may still write to it
    *why = "no reply within " + std::to_string(waitMs) + " ms; " + *why;
    return PipeCallResult::kUnanswered;
  }
  if (!ended) {
    if (cancelled || GetLastError() == ERROR_OPERATION_ABORTED) {
      *why = "no reply within " + std::to_string(waitMs) + " ms, the transaction was cancelled";
      return PipeCallResult::kUnanswered;
    }
    *why = Error("transaction failed, error");
    return PipeCallResult::kFailed;
  }
  *received = got <= size ? got : size;
  std::copy(io->reply.begin(), io->reply.begin() + *received, reply);
  return PipeCallResult::kDelivered;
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
