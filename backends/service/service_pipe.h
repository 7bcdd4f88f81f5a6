// One transaction on a pipe of the display service, the way CallNamedPipe makes it (open, wait
// for a busy pipe, message read mode, one write and one read, close), except that the pipe's
// server must be the service's own process: a process that took the pipe's name first is
// refused before a byte is sent to it.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

enum class PipeCallResult { kDelivered, kFailed, kRefused };

constexpr DWORD kServicePipeWaitMs = 35000;

// `received` gets the reply's length (0 unless delivered); `why` a short reason otherwise.
PipeCallResult TransactServicePipe(const char* pipe, DWORD servicePid, const std::string& request,
                                   uint8_t* reply, size_t size, size_t* received, std::string* why);
