/*
 * Routes every SDK wait through a replaceable seam whose real entry calls the Windows Sleep.
 */
#include <windows.h>

#include "sdk/sdk_sleep.h"

namespace {

void WindowsSleep(uint32_t milliseconds) { Sleep(milliseconds); }

}  // namespace

Seam<SdkSleepFunction>& SdkSleepSeam() {
  static Seam<SdkSleepFunction> seam(&WindowsSleep);
  return seam;
}

void SdkSleep(uint32_t milliseconds) { SdkSleepSeam().Current()(milliseconds); }
