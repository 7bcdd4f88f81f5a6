// Every wait of the SDK goes through SdkSleep, so tests can record the requested waits instead
// of sleeping. Product code never replaces the function.
#pragma once

#include <cstdint>

using SdkSleepFunction = void (*)(uint32_t milliseconds);

void SdkSleep(uint32_t milliseconds);

// Installs `function` (nullptr restores the real Windows sleep); returns the previous one.
SdkSleepFunction SetSdkSleepFunction(SdkSleepFunction function);
