/*
 * Loads the maker's colour-space library once by its full path, resolves its six entries into the
 * global function pointers and, only when all six resolve, sizes the library's display map. Every
 * step runs under the object's own lock, which Library also takes to read the handle.
 * InitDisplayMap depends on accessColorspaceLibrary having set g_pfnInitMultiDisplayMap first;
 * before that it sizes nothing. GetInstance creates the single object on first use.
 */
#include <string>

#include "colorengine/color_data_files.h"
#include "colorengine/color_data_seams.h"
#include "colorengine/color_space_library.h"
#include "sdk/display_interface.h"
#include "sdk/display_system.h"
#include "sdk/sdk_log.h"

CSingleDllObject* g_singleDllObject = nullptr;

colorspace::InitMultiDisplayMap_t g_pfnInitMultiDisplayMap = nullptr;
colorspace::SetupDisplayColorspaceTableNameIndex_t g_pfnSetupDisplayColorspaceTableNameIndex =
    nullptr;
colorspace::GetDisplayNativeGamutValue_t g_pfnGetDisplayNativeGamutValue = nullptr;
colorspace::ReadDisplayKeys_t g_pfnReadDisplayKeys = nullptr;
colorspace::ReadDisplayString_t g_pfnReadDisplayString = nullptr;
colorspace::ReadDisplayGammaRampTable_t g_pfnReadDisplayGammaRampTable = nullptr;

namespace {

// Progress lines log at level 5; failures that leave the library unusable log at level 0.
constexpr int kLogLevel = 5;
// A library that cannot serve: the level of the loader's "NOT resolved" line.
constexpr int kFailureLogLevel = 0;

// The address of entry `name`, as the pointer type of its slot.
template <typename T>
void LookUp(HMODULE library, const char* name, T* slot) {
  *slot = reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

}  // namespace

CSingleDllObject* CSingleDllObject::GetInstance() {
  if (g_singleDllObject == nullptr) g_singleDllObject = new CSingleDllObject();
  return g_singleDllObject;
}

HMODULE CSingleDllObject::Library() {
  CScopedLock lock(this);
  return library_;
}

bool CSingleDllObject::accessColorspaceLibrary() {
  CScopedLock lock(this);
  SDK_LOG(kLogLevel, "accessColorspaceLibrary(), Starting...");
  // Only from the executable's own folder: without it there is nowhere to load from.
  const std::string folder = ColorDataFolder();
  if (folder.empty()) {
    SDK_LOG(kFailureLogLevel,
            "accessColorspaceLibrary(), the executable's folder is unknown: %s is not loaded",
            colorspace::kLibraryName);
    return false;
  }
  // The path is the folder followed directly by the library name; no separator is added here.
  const std::string path = folder + colorspace::kLibraryName;
  // The load goes through the seam's current function, so the loader can be replaced; a failed
  // load stores null in library_.
  library_ = ColorLibraryLoadSeam().Current()(path);
  if (library_ == nullptr) {
    // GetLastError is read before SDK_LOG runs, so the log call cannot overwrite the error code.
    const unsigned long error = GetLastError();
    // %.160s caps how much of the path reaches the log.
    SDK_LOG(kFailureLogLevel, "accessColorspaceLibrary(), %.160s could not be loaded, error %lu",
            path.c_str(), error);
    return false;
  }
  SDK_LOG(kLogLevel, "accessColorspaceLibrary(), LIB loaded successfully.");
  const char* const* names = colorspace::kEntryNames;
  // Each slot is paired with kEntryNames by position, so the name order must match the slot order
  // 0 to 5.
  LookUp(library_, names[0], &g_pfnInitMultiDisplayMap);
  LookUp(library_, names[1], &g_pfnSetupDisplayColorspaceTableNameIndex);
  LookUp(library_, names[2], &g_pfnGetDisplayNativeGamutValue);
  LookUp(library_, names[3], &g_pfnReadDisplayKeys);
  LookUp(library_, names[4], &g_pfnReadDisplayString);
  LookUp(library_, names[5], &g_pfnReadDisplayGammaRampTable);
  const bool present[colorspace::kEntryCount] = {
      g_pfnInitMultiDisplayMap != nullptr,
      g_pfnSetupDisplayColorspaceTableNameIndex != nullptr,
      g_pfnGetDisplayNativeGamutValue != nullptr,
      g_pfnReadDisplayKeys != nullptr,
      g_pfnReadDisplayString != nullptr,
      g_pfnReadDisplayGammaRampTable != nullptr};
  bool complete = true;
  // The loop does not stop at the first gap, so every missing entry is logged.
  for (int i = 0; i < colorspace::kEntryCount; ++i) {
    if (present[i]) continue;
    SDK_LOG(kFailureLogLevel, "accessColorspaceLibrary(), %.160s lacks the entry %s", path.c_str(),
            names[i]);
    complete = false;
  }
  // With an entry missing, the pointers that did resolve stay set, but the display map is not
  // initialised.
  if (!complete) return false;
  SDK_LOG(kLogLevel, "accessColorspaceLibrary(), all method calls resolved.");
  InitDisplayMap();
  return true;
}

int CSingleDllObject::InitDisplayMap() {
  CScopedLock lock(this);
  int count = 0;
  // Without a display system, count stays 0 and the function returns before calling into the
  // library.
  if (g_displaySystem != nullptr) g_displaySystem->GetDisplayCount(&count);
  if (count <= 0) return 1;
  // Example: 2 displays, one map entry with colour mathematics ready, gives
  // InitMultiDisplayMap(3).
  for (const auto& entry : g_displayMap) {
    if (entry.second && entry.second->IsColorMathReady()) ++count;
  }
  if (g_pfnInitMultiDisplayMap != nullptr) g_pfnInitMultiDisplayMap(count);
  // The result is 1 on every path.
  return 1;
}
