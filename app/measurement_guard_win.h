// One measurement per session: "collect", "testwindow" and a run without a mode hold a named
// mutex of the session while their dialog runs, so that two runs never paint patches or read
// the meter at the same time.
#pragma once

#include <windows.h>

// The mutex's name, in the session's namespace.
extern const wchar_t kMeasurementMutexName[];

// Every mode but "enum" (JxMode) measures or paints, and so needs the guard.
bool ModeNeedsMeasurementGuard(int mode);

class CMeasurementGuard {
 public:
  CMeasurementGuard() = default;
  CMeasurementGuard(const CMeasurementGuard&) = delete;
  CMeasurementGuard& operator=(const CMeasurementGuard&) = delete;
  // Releases the mutex when this guard holds it; on the thread that took it.
  ~CMeasurementGuard();

  // Takes the mutex without waiting: true when this run holds it now (a mutex abandoned by a
  // run that ended without releasing it counts as free), false when another run holds it or
  // the mutex cannot be made.
  bool TryAcquire();

 private:
  HANDLE m_mutex = nullptr;
  bool m_held = false;
};
