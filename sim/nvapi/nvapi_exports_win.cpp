// The DLL face of the NVAPI stand-in: nvapi_QueryInterface and the entries it hands out. The
// lab file is named by JX_LAB_FILE (a Windows path) or JX_LAB (a Unix path, reached through
// Wine's Z: drive) and read again at every NvAPI_Initialize.
#include <windows.h>

#include <cstdio>
#include <string>

#include "sim/lab/stand_in_env.h"
#include "sim/nvapi/sim_nvapi.h"

namespace {

// One SimNvapi serves the process. It is built when any entry is first called, with
// ComplainToStderr passed to its constructor.
SimNvapi& Sim() {
  static SimNvapi sim(ComplainToStderr);
  return sim;
}

// These free functions exist because nvapi_QueryInterface must hand out plain function pointers
// with the NVAPI calling convention, which a SimNvapi member function cannot be.
nvapi::Status JX_NVAPI_CALL Initialize() { return Sim().Initialize(StandInLabPath()); }
nvapi::Status JX_NVAPI_CALL Unload() { return Sim().Unload(); }
nvapi::Status JX_NVAPI_CALL GetErrorMessage(nvapi::Status status, nvapi::ShortString text) {
  return Sim().GetErrorMessage(status, text);
}
nvapi::Status JX_NVAPI_CALL
EnumPhysicalGPUs(nvapi::PhysicalGpuHandle handles[nvapi::kMaxPhysicalGpus], uint32_t* count) {
  return Sim().EnumPhysicalGPUs(handles, count);
}
nvapi::Status JX_NVAPI_CALL GpuGetEdid(nvapi::PhysicalGpuHandle gpu, uint32_t mask,
                                       nvapi::EdidV3* edid) {
  return Sim().GetEdid(gpu, mask, edid);
}
nvapi::Status JX_NVAPI_CALL I2CWrite(nvapi::PhysicalGpuHandle gpu, nvapi::I2cInfoV3* request) {
  return Sim().I2CWrite(gpu, request);
}
nvapi::Status JX_NVAPI_CALL I2CRead(nvapi::PhysicalGpuHandle gpu, nvapi::I2cInfoV3* request) {
  return Sim().I2CRead(gpu, request);
}

nvapi::Status JX_NVAPI_CALL GetDisplayIdFromGpuAndOutputId(nvapi::PhysicalGpuHandle gpu,
                                                           uint32_t mask, nvapi::DisplayId* id) {
  return Sim().GetDisplayIdFromGpuAndOutputId(gpu, mask, id);
}
nvapi::Status JX_NVAPI_CALL GetColorRecord(nvapi::DisplayId id, nvapi::ColorRecord* record) {
  return Sim().GetColorRecord(id, record);
}
nvapi::Status JX_NVAPI_CALL SetColorRecord(nvapi::DisplayId id, nvapi::ColorRecord* record) {
  return Sim().SetColorRecord(id, record);
}
nvapi::Status JX_NVAPI_CALL GetDisplayConfig(uint32_t* count, nvapi::DisplayConfigPath* paths) {
  return Sim().GetDisplayConfig(count, paths);
}

// Turns a wrapper into the untyped pointer that nvapi_QueryInterface returns. The caller has to
// cast it back to the exact signature and calling convention before calling it.
template <class F>
void* Entry(F function) {
  return reinterpret_cast<void*>(function);
}

}  // namespace

// Callers reach every entry by numeric id through this one exported function, not by exported
// names.
extern "C" __declspec(dllexport) void* JX_NVAPI_CALL nvapi_QueryInterface(uint32_t id) {
  switch (id) {
    case nvapi::kIdInitialize:
      return Entry(&Initialize);
    case nvapi::kIdUnload:
      return Entry(&Unload);
    case nvapi::kIdGetErrorMessage:
      return Entry(&GetErrorMessage);
    case nvapi::kIdEnumPhysicalGPUs:
      return Entry(&EnumPhysicalGPUs);
    case nvapi::kIdGpuGetEdid:
      return Entry(&GpuGetEdid);
    case nvapi::kIdI2CWrite:
      return Entry(&I2CWrite);
    case nvapi::kIdI2CRead:
      return Entry(&I2CRead);
    case nvapi::kIdGetDisplayIdFromGpuAndOutputId:
      return Entry(&GetDisplayIdFromGpuAndOutputId);
    case nvapi::kIdGetColorRecord:
      return Entry(&GetColorRecord);
    case nvapi::kIdSetColorRecord:
      return Entry(&SetColorRecord);
    case nvapi::kIdGetDisplayConfig:
      return Entry(&GetDisplayConfig);
    // An unknown id yields null, and the caller must test for that before calling. Unsupported is
    // told the id first.
    default:
      Sim().Unsupported(id);
      return nullptr;
  }
}
