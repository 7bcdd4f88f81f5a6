/*
 * Holds the registry path that the last runtime-string access used, and sets it from a row's
 * subkey code.
 */
#include <cstring>

#include "sdk/runtime_strings.h"

char g_runtimeKeyPath[kRuntimeKeyPathSize] = "Software\\Halvern Optics, Inc.\\Orbalt Software";

namespace {

void SetPath(const char* path) {
  // strncpy leaves no terminator when the source fills all 259 bytes, so the last byte is set by
  // hand. Longer paths are cut short.
  std::strncpy(g_runtimeKeyPath, path, kRuntimeKeyPathSize - 1);
  g_runtimeKeyPath[kRuntimeKeyPathSize - 1] = '\0';
}

}  // namespace

int SelectRuntimeKeyPath(int rowIndex, const char* callerPath) {
  if (rowIndex < 0 || static_cast<size_t>(rowIndex) >= g_runtimeStringCount) return 0;
  switch (g_runtimeStrings[rowIndex].subkeyCode) {
    // Code 5 keeps whatever path the previous access left.
    case 5:
      return 1;
    case 7:
      if (callerPath == nullptr) return 0;
      SetPath(callerPath);
      return 1;
    case 8:
      SetPath("Software\\HalvernOptics\\RPC");
      return 1;
    case 9:
      SetPath("Software\\HalvernOptics\\RPC\\Incoming");
      return 1;
    case 10:
      SetPath("Software\\HalvernOptics\\RPC\\Outgoing");
      return 1;
    default:
      return 0;
  }
}
