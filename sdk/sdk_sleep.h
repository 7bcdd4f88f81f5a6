// Every wait of the SDK goes through SdkSleep, so tests can record the requested waits instead
// of sleeping.
#pragma once

#include <cstdint>

#include "sdk/seam.h"

using SdkSleepFunction = void (*)(uint32_t milliseconds);

// The sleep in use: the Windows sleep unless a test replaced it.
Seam<SdkSleepFunction>& SdkSleepSeam();

void SdkSleep(uint32_t milliseconds);
