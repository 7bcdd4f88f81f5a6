// The primary display adapter and the version of its driver.
#pragma once

#include <windows.h>

#include <string>

// Reads adapters 0, 1, 2, ... until the one flagged primary; true when it was found and has a
// device id. The record holds the last adapter read in any case.
bool GetPrimaryDisplayDevice(DISPLAY_DEVICEA* device);

// When `version` is empty: finds the driver instance under HKLM
// "SYSTEM\CurrentControlSet\Control\Class\" whose "MatchingDeviceId" is contained in the
// primary adapter's device id, stores its "DriverVersion" in `version` and in runtime string
// 4024. True when a version was stored; false at once when `version` already holds text.
bool GetDisplayDriverVersion(std::string& version);
