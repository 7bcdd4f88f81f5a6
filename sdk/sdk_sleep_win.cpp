#include "sdk/sdk_sleep.h"

#include <windows.h>

#include <atomic>

namespace {

void WindowsSleep(uint32_t milliseconds) { Sleep(milliseconds); }

std::atomic<SdkSleepFunction> g_sleep{&WindowsSleep};

}  // namespace

void SdkSleep(uint32_t milliseconds) { g_sleep.load()(milliseconds); }

SdkSleepFunction SetSdkSleepFunction(SdkSleepFunction function) {
  return g_sleep.exchange(function != nullptr ? function : &WindowsSleep);
}
