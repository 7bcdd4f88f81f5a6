// "Lumorav6.dll" stand-in: the SDK's exported entries, each forwarding to the one lab SDK.
#include <windows.h>

#include "platform/meter_sdk.h"
#include "sim/meter/screen_meter_win.h"
#include "sim/meter/sim_meter_sdk.h"

// Each export is a C-linkage function that returns int in the SDK's calling convention: 1 on
// success, and 0 with the code kept for LM_SDK_GetError.
#define LM_EXPORT extern "C" __declspec(dllexport) int LM_SDK_CALL

namespace {

// One SimMeterSdk serves the whole process. It is built on first use over a screen object that is
// constructed before it, so the screen outlives it. Every export shares it, so a meter opened
// through one entry is seen by the others.
SimMeterSdk& Sdk() {
  static ScreenMeterWin screen;
  static SimMeterSdk sdk(&screen);
  return sdk;
}

}  // namespace

LM_EXPORT LM_SDK_Initialize(const char* loaderPath, LmLogCallback log, LmDecryptCallback decrypt) {
  return Sdk().Initialize(loaderPath, log, decrypt);
}

LM_EXPORT LM_SDK_Meter_ListSerialPort(char* buffer, int32_t* size, int32_t zero, int32_t flags,
                                      int32_t reserved) {
  return Sdk().ListSerialPort(buffer, size, zero, flags, reserved);
}

LM_EXPORT LM_SDK_Meter_CreateWithSerialNumber(LmMeterHandle* meter, int32_t type, int32_t serial) {
  return Sdk().CreateWithSerialNumber(meter, type, serial);
}

LM_EXPORT LM_SDK_Meter_IsCRT(LmMeterHandle* meter, int32_t* crt) { return Sdk().IsCRT(meter, crt); }

LM_EXPORT LM_SDK_Meter_SetHighExposure(LmMeterHandle meter, double exposure) {
  return Sdk().SetHighExposure(meter, exposure);
}

LM_EXPORT LM_SDK_Meter_Mode(LmMeterHandle meter, int32_t mode) { return Sdk().Mode(meter, mode); }

LM_EXPORT LM_SDK_Meter_ReadXYZ(LmMeterHandle meter, int32_t options) {
  return Sdk().ReadXYZ(meter, options);
}

// GetX, GetY and GetZ differ only in the axis (0, 1 or 2), which picks the component of the
// meter's last reading.
LM_EXPORT LM_SDK_Meter_GetX(LmMeterHandle meter, double* value) {
  return Sdk().GetValue(meter, 0, value);
}
LM_EXPORT LM_SDK_Meter_GetY(LmMeterHandle meter, double* value) {
  return Sdk().GetValue(meter, 1, value);
}
LM_EXPORT LM_SDK_Meter_GetZ(LmMeterHandle meter, double* value) {
  return Sdk().GetValue(meter, 2, value);
}

// Returns the code of the most recent failing call. Successful calls do not clear it.
LM_EXPORT LM_SDK_GetError() { return Sdk().GetError(); }

LM_EXPORT LM_SDK_Meter_Destroy(LmMeterHandle* meter) { return Sdk().Destroy(meter); }
