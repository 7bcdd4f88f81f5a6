// MonitorEntry: one active Windows monitor as the monitor list found it.
#pragma once

#include <windows.h>

static_assert(sizeof(DISPLAY_DEVICEW) == 840, "DISPLAY_DEVICEW is 840 bytes");
static_assert(sizeof(MONITORINFOEXW) == 104, "MONITORINFOEXW is 104 bytes");
static_assert(sizeof(DEVMODEW) == 220, "DEVMODEW is 220 bytes");

struct MonitorEntry {
  // The monitor device under its adapter: name, description, state, device id and key.
  DISPLAY_DEVICEW device;
  // Null when no monitor was found for the device.
  HMONITOR monitor;
  // Monitor and work rectangles, flags and the adapter's device name; cleared but for its
  // size field when no monitor was found.
  MONITORINFOEXW info;
  // The settings read for the device's name; cleared but for its size field when none could
  // be read.
  DEVMODEW settings;
};
