/*
 * Loads the NVAPI DLL whose name the seam holds and keeps its query function. Each wrapper asks
 * that function for its entry by interface id on every call and calls it through JX_NVAPI_FORWARD.
 * The module handle, the query function and the opened name are set together by Open and cleared
 * together by Close. Calls before a successful Open return kLibraryNotFound.
 */
#include <cstring>

#include "backends/nvidia/nvapi_library.h"
#include "sdk/sdk_log.h"
#include "sdk/system_library.h"

namespace {

// Casts a queried entry to the function type its interface id stands for.
template <class F>
F As(void* entry) {
  return reinterpret_cast<F>(entry);
}

}  // namespace

Seam<const char*>& NvapiDllNameSeam() {
  // Starts at nvapi::kDllName on first use.
  static Seam<const char*> seam(nvapi::kDllName);
  return seam;
}

CNvapiLibrary::~CNvapiLibrary() { Close(); }

bool CNvapiLibrary::Open() {
  const char* name = NvapiDllNameSeam().Current();
  // The same name is kept loaded; a name changed through the seam closes the old DLL and loads the
  // new one.
  if (module_ != nullptr && openedName_ == name) return true;
  Close();
  module_ = LoadSystemLibrary(name);
  if (module_ == nullptr) {
    SdkPrint("[CNvapiLibrary::Open] %s could not be loaded (error %lu)\n", name,
             static_cast<unsigned long>(GetLastError()));
    return false;
  }
  query_ = reinterpret_cast<nvapi::QueryInterfaceFunction>(
      reinterpret_cast<void*>(GetProcAddress(module_, nvapi::kQueryInterfaceName)));
  if (query_ == nullptr) {
    SdkPrint("[CNvapiLibrary::Open] %s has no %s\n", name, nvapi::kQueryInterfaceName);
    // The module is freed again, so module_ is non-null only while query_ is.
    Close();
    return false;
  }
  // The name is recorded only on success, so a failed Open is retried in full next time.
  openedName_ = name;
  return true;
}

void CNvapiLibrary::Close() {
  // Every field is reset, so a second call only repeats the clearing.
  if (module_ != nullptr) FreeLibrary(module_);
  module_ = nullptr;
  query_ = nullptr;
  openedName_.clear();
}

// Without a query function, every entry is null.
void* CNvapiLibrary::Entry(uint32_t id) const { return query_ != nullptr ? query_(id) : nullptr; }

// A missing DLL is reported before the entry lookup; entries are never cached between calls.
#define JX_NVAPI_FORWARD(type, id, ...)                     \
  if (query_ == nullptr) return nvapi::kLibraryNotFound;    \
  type function = As<type>(Entry(id));                      \
  if (function == nullptr) return nvapi::kNoImplementation; \
  return function(__VA_ARGS__)

nvapi::Status CNvapiLibrary::Initialize() {
  JX_NVAPI_FORWARD(nvapi::InitializeFunction, nvapi::kIdInitialize);
}

nvapi::Status CNvapiLibrary::Unload() { JX_NVAPI_FORWARD(nvapi::UnloadFunction, nvapi::kIdUnload); }

nvapi::Status CNvapiLibrary::GetErrorMessage(nvapi::Status status,
                                             char (&text)[nvapi::kShortStringSize]) {
  // Cleared first, so any failure leaves an empty string.
  std::memset(text, 0, sizeof(text));
  if (query_ == nullptr) return nvapi::kLibraryNotFound;
  auto function = As<nvapi::GetErrorMessageFunction>(Entry(nvapi::kIdGetErrorMessage));
  if (function == nullptr) return nvapi::kNoImplementation;
  const nvapi::Status result = function(status, text);
  text[sizeof(text) - 1] = '\0';  // the driver's text is not trusted to be terminated
  return result;
}

nvapi::Status CNvapiLibrary::EnumPhysicalGPUs(
    nvapi::PhysicalGpuHandle (&handles)[nvapi::kMaxPhysicalGpus], uint32_t* count) {
  // NVAPI fills at most the array's kMaxPhysicalGpus handles and sets *count; EnumerateGpus checks
  // the count.
  JX_NVAPI_FORWARD(nvapi::EnumPhysicalGPUsFunction, nvapi::kIdEnumPhysicalGPUs, handles, count);
}

nvapi::Status CNvapiLibrary::GpuGetEdid(nvapi::PhysicalGpuHandle gpu, uint32_t outputMask,
                                        nvapi::EdidV3* edid) {
  JX_NVAPI_FORWARD(nvapi::GpuGetEdidFunction, nvapi::kIdGpuGetEdid, gpu, outputMask, edid);
}

nvapi::Status CNvapiLibrary::I2CWrite(nvapi::PhysicalGpuHandle gpu, nvapi::I2cInfoV3* request) {
  JX_NVAPI_FORWARD(nvapi::I2CWriteFunction, nvapi::kIdI2CWrite, gpu, request);
}

// The entry takes either version; the version word tells the driver which one it got.
nvapi::Status CNvapiLibrary::I2CWriteV1(nvapi::PhysicalGpuHandle gpu, nvapi::I2cInfoV1* request) {
  return I2CWrite(gpu, reinterpret_cast<nvapi::I2cInfoV3*>(request));
}

nvapi::Status CNvapiLibrary::I2CRead(nvapi::PhysicalGpuHandle gpu, nvapi::I2cInfoV3* request) {
  JX_NVAPI_FORWARD(nvapi::I2CReadFunction, nvapi::kIdI2CRead, gpu, request);
}

nvapi::Status CNvapiLibrary::I2CReadV1(nvapi::PhysicalGpuHandle gpu, nvapi::I2cInfoV1* request) {
  return I2CRead(gpu, reinterpret_cast<nvapi::I2cInfoV3*>(request));
}

nvapi::Status CNvapiLibrary::GetDisplayIdFromGpuAndOutputId(nvapi::PhysicalGpuHandle gpu,
                                                            uint32_t outputMask,
                                                            nvapi::DisplayId* displayId) {
  JX_NVAPI_FORWARD(nvapi::GetDisplayIdFromGpuAndOutputIdFunction,
                   nvapi::kIdGetDisplayIdFromGpuAndOutputId, gpu, outputMask, displayId);
}

nvapi::Status CNvapiLibrary::GetColorRecord(nvapi::DisplayId displayId,
                                            nvapi::ColorRecord* record) {
  JX_NVAPI_FORWARD(nvapi::GetColorRecordFunction, nvapi::kIdGetColorRecord, displayId, record);
}

nvapi::Status CNvapiLibrary::SetColorRecord(nvapi::DisplayId displayId,
                                            nvapi::ColorRecord* record) {
  JX_NVAPI_FORWARD(nvapi::SetColorRecordFunction, nvapi::kIdSetColorRecord, displayId, record);
}

nvapi::Status CNvapiLibrary::GetDisplayConfig(uint32_t* count, nvapi::DisplayConfigPath* paths) {
  JX_NVAPI_FORWARD(nvapi::GetDisplayConfigFunction, nvapi::kIdGetDisplayConfig, count, paths);
}

#undef JX_NVAPI_FORWARD
