// The meter SDK's entries as jx reaches them: "Lumorav6.dll" by its full path in the executable's
// folder (nowhere else), each entry looked up by name. When the library or an entry is missing,
// the entries fail the SDK's way (result 0) and LM_SDK_GetError answers 2 ("Dll was not found")
// or 4 ("Dll procedure address not found").
#pragma once

#include <string>

#include "platform/meter_sdk.h"

struct MeterSdkEntries {
  LM_SDK_Initialize_t initialize;
  LM_SDK_Meter_ListSerialPort_t listSerialPort;
  LM_SDK_Meter_CreateWithSerialNumber_t createWithSerialNumber;
  LM_SDK_Meter_IsCRT_t isCrt;
  LM_SDK_Meter_SetHighExposure_t setHighExposure;
  LM_SDK_Meter_Mode_t mode;
  LM_SDK_Meter_ReadXYZ_t readXyz;
  LM_SDK_Meter_GetValue_t getX;
  LM_SDK_Meter_GetValue_t getY;
  LM_SDK_Meter_GetValue_t getZ;
  LM_SDK_GetError_t getError;
  LM_SDK_Meter_Destroy_t destroy;
};

// Loads the library at the first call; the library stays loaded until the process ends.
const MeterSdkEntries& MeterSdk();
