// Our declaration of the part of NVIDIA's NVAPI that the NVIDIA back-end uses. NVAPI is one
// DLL with one exported function, nvapi_QueryInterface, that turns a 32-bit interface id into
// the address of an entry. Every entry returns a status: 0 success, negative an error.
#pragma once

#include <cstdint>

#include "platform/nvapi/nvapi_records.h"

namespace nvapi {

#if defined(_WIN64)
constexpr const char* kDllName = "nvapi64.dll";
#else
constexpr const char* kDllName = "nvapi.dll";
#endif
constexpr const char* kQueryInterfaceName = "nvapi_QueryInterface";

// Interface ids, as the query function takes them.
constexpr uint32_t kIdInitialize = 0x0150E828;
constexpr uint32_t kIdUnload = 0xD22BDD7E;
constexpr uint32_t kIdGetErrorMessage = 0x6C2D048C;
constexpr uint32_t kIdEnumPhysicalGPUs = 0xE5AC921F;
constexpr uint32_t kIdGpuGetEdid = 0x37D32E69;
constexpr uint32_t kIdI2CWrite = 0xE812EB07;
constexpr uint32_t kIdI2CRead = 0x2FDE12C5;
// Used by the colour side of the back-end.
constexpr uint32_t kIdGetDisplayIdFromGpuAndOutputId = 0x08F2BAB4;
constexpr uint32_t kIdGetColorRecord = 0x8159E87A;
constexpr uint32_t kIdSetColorRecord = 0xFCABD23A;
constexpr uint32_t kIdGetDisplayConfig = 0x11ABCCF8;

// Status values. 0 and kNoImplementation are what the back-end relies on; the others are
// the ones our stand-in reports.
using Status = int32_t;
constexpr Status kOk = 0;
constexpr Status kError = -1;
constexpr Status kLibraryNotFound = -2;
constexpr Status kNoImplementation = -3;  // the query function does not know the id
constexpr Status kApiNotInitialized = -4;
constexpr Status kInvalidArgument = -5;
constexpr Status kNvidiaDeviceNotFound = -6;
constexpr Status kInvalidHandle = -8;
constexpr Status kIncompatibleStructVersion = -9;
constexpr Status kDataNotFound = -101;
constexpr Status kI2cFailed = -102;
constexpr Status kOutOfMemory = -130;

#if defined(_WIN32) && !defined(_WIN64)
#define JX_NVAPI_CALL __cdecl
#else
#define JX_NVAPI_CALL
#endif

using QueryInterfaceFunction = void*(JX_NVAPI_CALL*)(uint32_t id);
using InitializeFunction = Status(JX_NVAPI_CALL*)();
using UnloadFunction = Status(JX_NVAPI_CALL*)();
using GetErrorMessageFunction = Status(JX_NVAPI_CALL*)(Status status, ShortString text);
using EnumPhysicalGPUsFunction = Status(JX_NVAPI_CALL*)(PhysicalGpuHandle handles[kMaxPhysicalGpus],
                                                        uint32_t* count);
using GpuGetEdidFunction = Status(JX_NVAPI_CALL*)(PhysicalGpuHandle gpu, uint32_t outputMask,
                                                  EdidV3* edid);
// The record is an I2cInfoV3 or, by its version word, an I2cInfoV1.
using I2CWriteFunction = Status(JX_NVAPI_CALL*)(PhysicalGpuHandle gpu, I2cInfoV3* request);
using I2CReadFunction = Status(JX_NVAPI_CALL*)(PhysicalGpuHandle gpu, I2cInfoV3* request);
using GetDisplayIdFromGpuAndOutputIdFunction = Status(JX_NVAPI_CALL*)(PhysicalGpuHandle gpu,
                                                                      uint32_t outputMask,
                                                                      DisplayId* displayId);
using GetColorRecordFunction = Status(JX_NVAPI_CALL*)(DisplayId displayId, ColorRecord* record);
using SetColorRecordFunction = Status(JX_NVAPI_CALL*)(DisplayId displayId, ColorRecord* record);
// paths null: *count := the number of paths. Otherwise the caller's *count paths are filled:
// each path's target count, and, where the caller gave arrays, its targets and details.
using GetDisplayConfigFunction = Status(JX_NVAPI_CALL*)(uint32_t* count, DisplayConfigPath* paths);

}  // namespace nvapi
