#include "app/measurement_guard_win.h"

#include "app/app_log_win.h"
#include "app/my_command_line_info.h"

const wchar_t kMeasurementMutexName[] = L"Local\\HalvernOpticsJxMeasurement";

namespace {

void Log(const wchar_t* text) {
  if (CAppLog* log = GetAppLog()) log->Print(0, L"%ls", text);
}

}  // namespace

bool ModeNeedsMeasurementGuard(int mode) { return mode != kModeEnum; }

CMeasurementGuard::~CMeasurementGuard() {
  if (held_) ReleaseMutex(mutex_);
  if (mutex_ != nullptr) CloseHandle(mutex_);
}

bool CMeasurementGuard::TryAcquire() {
  if (held_) return true;
  if (mutex_ == nullptr) mutex_ = CreateMutexW(nullptr, FALSE, kMeasurementMutexName);
  if (mutex_ == nullptr) {
    Log(L"CMeasurementGuard::TryAcquire. The measurement mutex cannot be made; nothing is "
        L"run.\r\n");
    return false;
  }
  const DWORD wait = WaitForSingleObject(mutex_, 0);
  held_ = wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED;
  if (!held_)
    Log(L"CMeasurementGuard::TryAcquire. Another measurement of this session runs; nothing is "
        L"run.\r\n");
  return held_;
}
