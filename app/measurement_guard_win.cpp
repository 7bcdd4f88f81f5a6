/*
 * Allows one measurement per session through a named mutex. The guard creates or opens the mutex
 * on its first TryAcquire, takes it without waiting, and releases and closes it when destroyed. A
 * repeated TryAcquire returns true once held.
 */
#include "app/measurement_guard_win.h"

#include "app/app_log_win.h"
#include "app/my_command_line_info.h"

const wchar_t kMeasurementMutexName[] = L"Local\\HalvernOpticsJxMeasurement";

namespace {}  // namespace

bool ModeNeedsMeasurementGuard(int mode) { return mode != kModeEnum; }

CMeasurementGuard::~CMeasurementGuard() {
  if (m_held) ReleaseMutex(m_mutex);
  if (m_mutex != nullptr) CloseHandle(m_mutex);
}

bool CMeasurementGuard::TryAcquire() {
  if (m_held) return true;
  if (m_mutex == nullptr) m_mutex = CreateMutexW(nullptr, FALSE, kMeasurementMutexName);
  if (m_mutex == nullptr) {
    AppLogText(0,
               L"CMeasurementGuard::TryAcquire. The measurement mutex cannot be made; nothing is "
               L"run.\r\n");
    return false;
  }
  const DWORD wait = WaitForSingleObject(m_mutex, 0);
  // WAIT_ABANDONED still grants ownership, so a run that died holding the mutex blocks no later
  // run.
  m_held = wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED;
  if (!m_held)
    AppLogText(
        0,
        L"CMeasurementGuard::TryAcquire. Another measurement of this session runs; nothing is "
        L"run.\r\n");
  return m_held;
}
