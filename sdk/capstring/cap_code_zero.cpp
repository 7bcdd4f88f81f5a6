/*
 * Keeps the per-slot code-00 flags in a process-wide array, checking the index before taking the
 * mutex around each single access.
 */
#include "sdk/capstring/cap_code_zero.h"

#include <mutex>

CapCodeZeroTable g_capCodeZeroSeen = {};

namespace {

// The mutex is built on first use, so it exists whenever either accessor runs.
std::mutex& TableLock() {
  static std::mutex lock;
  return lock;
}

bool InTable(int slot) { return slot >= 0 && static_cast<size_t>(slot) < g_capCodeZeroSeen.size(); }

}  // namespace

int32_t ReadCapCodeZero(int slot) {
  if (!InTable(slot)) return 0;
  std::lock_guard<std::mutex> guard(TableLock());
  return g_capCodeZeroSeen[static_cast<size_t>(slot)];
}

bool WriteCapCodeZero(int slot, int32_t seen) {
  if (!InTable(slot)) return false;
  std::lock_guard<std::mutex> guard(TableLock());
  g_capCodeZeroSeen[static_cast<size_t>(slot)] = seen;
  return true;
}
