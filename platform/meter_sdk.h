// The maker's meter SDK, "Lumorav6.dll": the entry points jx calls, as our own declarations.
// The library is loaded at run time from the executable's folder and each entry is looked up by
// its undecorated name. Every entry uses LM_SDK_CALL; the SDK's own failure convention is a
// result of 0 with LM_SDK_GetError naming the code, and non-zero for success.
#pragma once

#include <cstdint>

#if defined(_WIN32)
#define LM_SDK_CALL __stdcall
#else
#define LM_SDK_CALL
#endif

#define LM_SDK_LIBRARY_NAME "Lumorav6.dll"
#define LM_SDK_LIBRARY_NAME_W L"Lumorav6.dll"
#define LM_SDK_LOADER_FILE_NAME "Loader.lmcx"
#define LM_SDK_LOADER_FILE_NAME_W L"Loader.lmcx"

// A meter as the SDK knows it; 0 is no meter.
typedef uint32_t LmMeterHandle;

// Message types of the SDK's log callback (a bit each).
enum LmLogType : uint32_t {
  LM_LOG_ERROR = 1,
  LM_LOG_METER = 2,
  LM_LOG_TRACE = 4,
  LM_LOG_INFO = 8,
  LM_LOG_FATAL = 16,
  LM_LOG_DEVICE_ERROR = 32,
  LM_LOG_LOADER_ERROR = 64,
};

// Callbacks handed to LM_SDK_Initialize. Both return 1. The SDK may call them from any thread
// that is inside one of its calls.
typedef int(LM_SDK_CALL* LmLogCallback)(const char* text, uint32_t type);
// Turns the SDK's encrypted `input` (NUL-terminated) into `output`, which the SDK sizes to hold
// at least as many bytes as `input` with its terminator.
typedef int(LM_SDK_CALL* LmDecryptCallback)(char* input, char* output);

// The flags jx passes to LM_SDK_Meter_ListSerialPort: USB meters only.
constexpr int32_t kLmListUsbMeters = 0x20000;
// The size of the list buffer jx hands to LM_SDK_Meter_ListSerialPort.
constexpr int32_t kLmPortListBytes = 16384;

extern "C" {
typedef int(LM_SDK_CALL* LM_SDK_Initialize_t)(const char* loaderPath, LmLogCallback log,
                                              LmDecryptCallback decrypt);
// Writes the attached meters into `buffer` as a NUL-terminated text of whitespace-separated pairs
// "serial type"; *size holds the buffer's size in bytes.
typedef int(LM_SDK_CALL* LM_SDK_Meter_ListSerialPort_t)(char* buffer, int32_t* size, int32_t zero,
                                                        int32_t flags, int32_t reserved);
typedef int(LM_SDK_CALL* LM_SDK_Meter_CreateWithSerialNumber_t)(LmMeterHandle* meter, int32_t type,
                                                                int32_t serial);
typedef int(LM_SDK_CALL* LM_SDK_Meter_IsCRT_t)(LmMeterHandle* meter, int32_t* crt);
typedef int(LM_SDK_CALL* LM_SDK_Meter_SetHighExposure_t)(LmMeterHandle meter, double exposure);
typedef int(LM_SDK_CALL* LM_SDK_Meter_Mode_t)(LmMeterHandle meter, int32_t mode);
typedef int(LM_SDK_CALL* LM_SDK_Meter_ReadXYZ_t)(LmMeterHandle meter, int32_t options);
typedef int(LM_SDK_CALL* LM_SDK_Meter_GetValue_t)(LmMeterHandle meter, double* value);
typedef int(LM_SDK_CALL* LM_SDK_GetError_t)(void);
typedef int(LM_SDK_CALL* LM_SDK_Meter_Destroy_t)(LmMeterHandle* meter);
}
