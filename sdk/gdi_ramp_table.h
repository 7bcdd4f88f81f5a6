// The GDI calls behind the display object's gamma-ramp operations, in one replaceable table:
// a device context by display device name, and the device gamma ramp read and write.
#pragma once

#include <cstdint>

#include "sdk/seam.h"

struct GdiRampTable {
  // Device context of the display named `deviceName` (e.g. "\\.\DISPLAY1"), or null.
  void* (*createDc)(const char* deviceName);
  void (*deleteDc)(void* dc);
  // The 1536-byte GDI ramp; nonzero on success.
  int (*setDeviceGammaRamp)(void* dc, const uint16_t* ramp);
  int (*getDeviceGammaRamp)(void* dc, uint16_t* ramp);
};

// The table in use: the Windows calls unless a test replaced them.
Seam<GdiRampTable>& GdiRampSeam();
