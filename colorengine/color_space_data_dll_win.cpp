/*
 * Reads the native gamut through the shared library's ReadDisplayString, one key at a time, under
 * a lock on the library singleton. A key that is not read keeps its default text. The loader only
 * fills the PnP codes and signals.
 */
#include <string>

#include "colorengine/color_space_data_dll.h"
#include "colorengine/color_space_library.h"
#include "colormath/native_gamut.h"
#include "sdk/sdk_log.h"

CColorSpaceDataDll::CColorSpaceDataDll(HVOSDK::IDisplay& owner) : CColorDataObject(owner) {
  CSingleDllObject* library = CSingleDllObject::GetInstance();
  lockReference_ = library;
  // The singleton is shared, so only the first source that finds no library loads it.
  if (library->Library() == nullptr) library->accessColorspaceLibrary();
}

bool CColorSpaceDataDll::GetNativeGamut(GamutXy* out) {
  const std::string section = "NativeGamut";
  std::string texts[kNativeGamutKeyCount];
  for (int i = 0; i < kNativeGamutKeyCount; ++i) {
    texts[i] = kNativeGamutKeys[i].defaultText;
    const std::string key = kNativeGamutKeys[i].name;
    // The lock is taken for each key, and the function pointer is checked each time.
    CScopedLock lock(lockReference_);
    if (g_pfnReadDisplayString != nullptr) {
      g_pfnReadDisplayString(&section, &key, &texts[i], displayIndex_);
    }
  }
  *out = NativeGamutFromTexts(texts);
  return true;
}

bool CColorSpaceDataDll::IsSourceValid() {
  return static_cast<CSingleDllObject*>(lockReference_)->Library() != nullptr;
}

int CColorSpaceDataDll::DataLoadThread() {
  setupDisplayPNPcodes();
  SDK_LOG(0, "accessColorspaceLibrary(), method calls NOT resolved.");
  SignalLoaderEvent();
  return 0;
}
