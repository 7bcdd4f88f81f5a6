/*
 * Retries only a start that fails with ERROR_INTERNAL_ERROR, waiting longer after each refusal.
 */
#include "tests/support/process_start_win.h"

#include <windows.h>

#include <cstdio>

bool StartProcessRetrying(const std::function<bool()>& start, int tries) {
  for (int attempt = 1;; ++attempt) {
    if (start()) return true;
    const DWORD error = GetLastError();
    if (error != ERROR_INTERNAL_ERROR || attempt >= tries) {
      SetLastError(error);
      return false;
    }
    std::fprintf(stderr, "process start refused (error %lu), try %d of %d\n", error, attempt + 1,
                 tries);
    // With the default three tries the waits are 200 ms and then 400 ms before the last attempt.
    Sleep(200 * attempt);
  }
}
