// One transaction on a pipe of the display service, the way CallNamedPipe makes it (open, wait
// for a busy pipe, message read mode, one write and one read, close), except that the pipe's
// server must be the service's own process: a process that took the pipe's name first is
// refused before a byte is sent to it. The transaction runs on an overlapped handle and is
// waited for at most the pipe wait: a service that took the request and does not answer has it
// cancelled, and the call ends.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

// kDelivered: the reply arrived. kFailed: the pipe could not be opened or the transaction
// failed. kRefused: the pipe's server is not the service. kUnanswered: the request went out and
// no reply came within the pipe wait; the transaction was cancelled.
enum class PipeCallResult { kDelivered, kFailed, kRefused, kUnanswered };

constexpr DWORD kServicePipeWaitMs = 35000;

// `received` gets the reply's length (0 unless delivered); `why` a short reason otherwise.
PipeCallResult TransactServicePipe(const char* pipe, DWORD servicePid, const std::string& request,
                                   uint8_t* reply, size_t size, size_t* received, std::string* why);
