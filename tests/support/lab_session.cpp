/*
 * Reports a lab session when JX_SESSION_DIR is set and non-empty.
 */
#include "tests/support/lab_session.h"

#include <cstdlib>

bool InLabSession() {
  const char* dir = std::getenv("JX_SESSION_DIR");
  return dir != nullptr && dir[0] != '\0';
}
