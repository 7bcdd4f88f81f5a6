// Our declaration of the part of the AMD Display Library (ADL) that the AMD back-end uses. ADL
// is one DLL whose entries are looked up by name; they use the C calling convention and return
// a status, 0 for success. The library hands back its arrays in memory it allocates through the
// caller's allocation callback (a __stdcall function), so the caller frees them itself.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/adl/adl_records.h"

namespace adl {

// The library of a 64-bit process and of a 32-bit one on 32-bit Windows, and the one a
// 32-bit process loads on 64-bit Windows.
constexpr const char* kDllName = "atiadlxx.dll";
constexpr const char* kWow64DllName = "atiadlxy.dll";

using Status = int32_t;
constexpr Status kOk = 0;
constexpr Status kError = -1;
constexpr Status kNotInitialized = -2;
constexpr Status kInvalidParameter = -3;
constexpr Status kInvalidAdapterIndex = -5;
constexpr Status kInvalidDisplayIndex = -6;
constexpr Status kNotSupported = -8;
constexpr Status kNullPointer = -9;

#if defined(_WIN32)
#define JX_ADL_CALL __cdecl
#define JX_ADL_CALLBACK __stdcall
#else
#define JX_ADL_CALL
#define JX_ADL_CALLBACK
#endif

using MallocCallback = void*(JX_ADL_CALLBACK*)(int size);

// The entries by their position in the loader's table (0-based here).
enum Entry : int {
  kMainControlCreate = 0,
  kMainControlDestroy = 1,
  kAdapterNumberOfAdaptersGet = 2,
  kAdapterAdapterInfoGet = 3,
  kDisplayDisplayInfoGet = 5,
  kDisplayWriteAndReadI2CLargePayload = 9,
  kDisplayDDCBlockAccessGet = 10,
  kAdapterPrimaryGet = 14,
  kDisplayEdidDataGet = 20,
  kDisplayGamutCaps = 30,
  kDisplayGamutGet = 31,
  kDisplayGamutSet = 32,
  kDisplayDisplayMapConfigGet = 33,
  kDisplayDisplayMapConfigSet = 34,
  kDisplayRegammaGet = 37,
  kDisplayRegammaSet = 38,
  kDisplayRegammaR1Get = 58,
  kDisplayRegammaR1Set = 59,
  kDisplayColorTemperatureSourceGet = 60,
  kDisplayColorTemperatureSourceSet = 61,
};

constexpr size_t kEntryCount = 62;

// The published name of each entry, in table order.
constexpr const char* kEntryNames[kEntryCount] = {
    "ADL_Main_Control_Create",
    "ADL_Main_Control_Destroy",
    "ADL_Adapter_NumberOfAdapters_Get",
    "ADL_Adapter_AdapterInfo_Get",
    "ADL_Adapter_ID_Get",
    "ADL_Display_DisplayInfo_Get",
    "ADL_Display_ColorCaps_Get",
    "ADL_Display_Color_Get",
    "ADL_Display_Color_Set",
    "ADL_Display_WriteAndReadI2CLargePayload",
    "ADL_Display_DDCBlockAccess_Get",
    "ADL_Adapter_Active_Set",
    "ADL_Adapter_Active_Get",
    "ADL_Adapter_Active_SetPrefer",
    "ADL_Adapter_Primary_Get",
    "ADL_Adapter_Primary_Set",
    "ADL_Adapter_ModeSwitch",
    "ADL_Display_Modes_Get",
    "ADL_Display_Modes_Set",
    "ADL_Display_PossibleMode_Get",
    "ADL_Display_EdidData_Get",
    "ADL_Display_Capabilities_Get",
    "ADL_Display_Property_Get",
    "ADL_Display_Property_Set",
    "ADL_Display_ConnectedDisplays_Get",
    "ADL_Display_GamutMapping_Get",
    "ADL_Display_GamutMapping_Set",
    "ADL_Display_GamutMapping_Reset",
    "ADL_Display_BackLight_Get",
    "ADL_Display_BackLight_Set",
    "ADL_Display_Gamut_Caps",
    "ADL_Display_Gamut_Get",
    "ADL_Display_Gamut_Set",
    "ADL_Display_DisplayMapConfig_Get",
    "ADL_Display_DisplayMapConfig_Set",
    "ADL_Display_ReGammaCoefficients_Get",
    "ADL_Display_ReGammaCoefficients_Set",
    "ADL_Display_Regamma_Get",
    "ADL_Display_Regamma_Set",
    "ADL_Adapter_Display_Caps",
    "ADL_Display_ForcibleDisplay_Get",
    "ADL_Display_ForcibleDisplay_Set",
    "ADL_Adapter_NumberOfActivatableSources_Get",
    "ADL_Display_PossibleMapping_Get",
    "ADL_Display_DisplayMapConfig_Validate",
    "ADL_Display_DisplayMapConfig_PossibleAddAndRemove",
    "ADL_Display_SLSGrid_Caps",
    "ADL_Display_SLSMapIndexList_Get",
    "ADL_Display_SLSMapIndex_Get",
    "ADL_Display_SLSMapConfig_Get",
    "ADL_Display_SLSMapConfig_Create",
    "ADL_Display_SLSMapConfig_Delete",
    "ADL_Display_SLSMapConfig_SetState",
    "ADL_Display_SLSMapConfig_Rearrange",
    "ADL_Display_PossibleMode_WinXP_Get",
    "ADL_Display_BezelOffsetSteppingSize_Get",
    "ADL_Display_BezelOffset_Set",
    "ADL_Display_BezelSupported_Validate",
    "ADL_Display_RegammaR1_Get",
    "ADL_Display_RegammaR1_Set",
    "ADL_Display_ColorTemperatureSource_Get",
    "ADL_Display_ColorTemperatureSource_Set",
};

// The entries the back-end calls, as it calls them.
using MainControlCreateFunction = Status(JX_ADL_CALL*)(MallocCallback callback,
                                                       int32_t enumConnectedAdapters);
using MainControlDestroyFunction = Status(JX_ADL_CALL*)();
using NumberOfAdaptersGetFunction = Status(JX_ADL_CALL*)(int32_t* count);
using AdapterInfoGetFunction = Status(JX_ADL_CALL*)(AdapterInfo* infos, int32_t size);
// *infos receives an array of *count records allocated through the callback.
using DisplayInfoGetFunction = Status(JX_ADL_CALL*)(int32_t adapter, int32_t* count,
                                                    DisplayInfo** infos, int32_t forceDetect);
using EdidDataGetFunction = Status(JX_ADL_CALL*)(int32_t adapter, int32_t display,
                                                 EdidRequest* request);
// *receiveSize: in, the bytes wanted (0 for a write); the library reads into `receive`.
using DDCBlockAccessGetFunction = Status(JX_ADL_CALL*)(int32_t adapter, int32_t display,
                                                       int32_t option, int32_t commandIndex,
                                                       int32_t sendSize, char* send,
                                                       int32_t* receiveSize, char* receive);
using WriteAndReadI2CLargePayloadFunction = Status(JX_ADL_CALL*)(int32_t adapter,
                                                                 I2cLargePayload* payload);
using ColorTemperatureSourceGetFunction = Status(JX_ADL_CALL*)(int32_t adapter, int32_t display,
                                                               int32_t* source);
using ColorTemperatureSourceSetFunction = Status(JX_ADL_CALL*)(int32_t adapter, int32_t display,
                                                               int32_t source);

using AdapterPrimaryGetFunction = Status(JX_ADL_CALL*)(int32_t* adapter);
using GamutCapsFunction = Status(JX_ADL_CALL*)(int32_t adapter, int32_t display,
                                               int32_t gamutReference, GamutCaps* caps);
using GamutGetFunction = Status(JX_ADL_CALL*)(int32_t adapter, int32_t display,
                                              int32_t gamutReference, GamutData* data);
using GamutSetFunction = Status(JX_ADL_CALL*)(int32_t adapter, int32_t display,
                                              int32_t gamutReference, const GamutData* data);
using RegammaGetFunction = Status(JX_ADL_CALL*)(int32_t adapter, int32_t display, Regamma* regamma);
using RegammaSetFunction = Status(JX_ADL_CALL*)(int32_t adapter, int32_t display, Regamma* regamma);
using RegammaR1GetFunction = Status(JX_ADL_CALL*)(int32_t adapter, int32_t display,
                                                  RegammaR1* regamma);
using RegammaR1SetFunction = Status(JX_ADL_CALL*)(int32_t adapter, int32_t display,
                                                  RegammaR1* regamma);
// *maps and *targets receive arrays of *mapCount and *targetCount records allocated through the
// callback.
using DisplayMapConfigGetFunction = Status(JX_ADL_CALL*)(int32_t adapter, int32_t* mapCount,
                                                         DisplayMap** maps, int32_t* targetCount,
                                                         DisplayTarget** targets, int32_t options);
using DisplayMapConfigSetFunction = Status(JX_ADL_CALL*)(int32_t adapter, int32_t mapCount,
                                                         DisplayMap* maps, int32_t targetCount,
                                                         DisplayTarget* targets);

}  // namespace adl
