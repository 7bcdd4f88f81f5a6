// Starting a child process from a test. Wine can refuse a start under load (the new process
// dies before it reports in, and CreateProcess fails with ERROR_INTERNAL_ERROR); such a start
// is tried again, a bounded number of times, with a line on stderr. Any other failure is
// returned at once.
#pragma once

#include <functional>

// Calls `start` (a CreateProcess call) until it succeeds, fails with another error, or has
// been tried `tries` times; returns its last result, with GetLastError as it left it.
bool StartProcessRetrying(const std::function<bool()>& start, int tries = 3);
