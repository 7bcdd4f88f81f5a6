// Whether a test program runs inside a lab session, and what a test does with a set-up the
// machine did not give it (Wine's monitor registry entry that cannot be written, ...).
#pragma once

#include <gtest/gtest.h>

// True inside scripts/lab-session.sh, which sets JX_SESSION_DIR.
bool InLabSession();

// Ends the test when `given` is false: inside a lab session, which must give the set-up, as a
// failure; outside one as a skip, with `reason` either way. Usable in a test body and in SetUp.
#define END_TEST_UNLESS_GIVEN(given, reason)                                    \
  do {                                                                          \
    if (!(given)) {                                                             \
      if (InLabSession()) {                                                     \
        GTEST_FAIL() << (reason) << " (in a lab session, which must allow it)"; \
      }                                                                         \
      GTEST_SKIP() << (reason);                                                 \
    }                                                                           \
  } while (false)
