// CNvapiLibrary: the NVIDIA back-end's door to NVAPI. It loads the driver's DLL by name, asks
// its query function for each entry by interface id and calls it. An entry that cannot be
// had answers kLibraryNotFound (no DLL) or kNoImplementation (the id is unknown).
#pragma once

#include <windows.h>

#include <string>

#include "platform/nvapi/nvapi_interface.h"
#include "sdk/seam.h"

class CNvapiLibrary {
 public:
  CNvapiLibrary() = default;
  ~CNvapiLibrary();
  CNvapiLibrary(const CNvapiLibrary&) = delete;
  CNvapiLibrary& operator=(const CNvapiLibrary&) = delete;

  // Loads the DLL (again, when the name to load has changed since). False with a log line
  // when it cannot be loaded or has no query function.
  bool Open();
  void Close();

  nvapi::Status Initialize();
  nvapi::Status Unload();
  // `text` receives at most 63 characters and a terminator; "" when NVAPI has none.
  nvapi::Status GetErrorMessage(nvapi::Status status, char (&text)[nvapi::kShortStringSize]);
  nvapi::Status EnumPhysicalGPUs(nvapi::PhysicalGpuHandle (&handles)[nvapi::kMaxPhysicalGpus],
                                 uint32_t* count);
  nvapi::Status GpuGetEdid(nvapi::PhysicalGpuHandle gpu, uint32_t outputMask, nvapi::EdidV3* edid);
  nvapi::Status I2CWrite(nvapi::PhysicalGpuHandle gpu, nvapi::I2cInfoV3* request);
  nvapi::Status I2CWriteV1(nvapi::PhysicalGpuHandle gpu, nvapi::I2cInfoV1* request);
  nvapi::Status I2CRead(nvapi::PhysicalGpuHandle gpu, nvapi::I2cInfoV3* request);
  nvapi::Status I2CReadV1(nvapi::PhysicalGpuHandle gpu, nvapi::I2cInfoV1* request);
  nvapi::Status GetDisplayIdFromGpuAndOutputId(nvapi::PhysicalGpuHandle gpu, uint32_t outputMask,
                                               nvapi::DisplayId* displayId);
  nvapi::Status GetColorRecord(nvapi::DisplayId displayId, nvapi::ColorRecord* record);
  nvapi::Status SetColorRecord(nvapi::DisplayId displayId, nvapi::ColorRecord* record);
  nvapi::Status GetDisplayConfig(uint32_t* count, nvapi::DisplayConfigPath* paths);

 private:
  void* Entry(uint32_t id) const;

  HMODULE module_ = nullptr;
  nvapi::QueryInterfaceFunction query_ = nullptr;
  std::string openedName_;
};

// The DLL name the back-end loads: nvapi::kDllName unless a test replaced it.
Seam<const char*>& NvapiDllNameSeam();
