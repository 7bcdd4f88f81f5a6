// CSingleDllObject: the process's one hold on the maker's colour-space library
// "ColorspaceData.dll" (platform/colorspace/colorspace_library.h), shared by every library
// source: the library's handle and the mutex under which every call into the library is made.
// The library is loaded by its full path in the executable's folder, never through the DLL search
// path, so a copy planted in the current folder or on PATH does not run inside jx. Once loaded it
// stays loaded for the life of the process.
#pragma once

#include <windows.h>

#include "platform/colorspace/colorspace_library.h"
#include "sdk/waitable_object.h"

class CSingleDllObject : public CWaitableObject {
 public:
  // The one object, created at the first call; never destroyed.
  static CSingleDllObject* GetInstance();

  // Under the lock: loads the library (when no load has succeeded yet) and looks up its six
  // entries; when all six are there, InitDisplayMap. True when all six were found.
  bool accessColorspaceLibrary();
  // Under the lock: InitMultiDisplayMap(count), count being the display system's display count
  // plus one for each display of g_displayMap whose colour mathematics is ready; nothing without
  // displays or without the entry. 1.
  int InitDisplayMap();
  // The library handle, read under the lock; null until a load succeeded.
  HMODULE Library();

 private:
  HMODULE library_ = nullptr;
};

extern CSingleDllObject* g_singleDllObject;

// The six entries, set under the lock by accessColorspaceLibrary; null for an entry the library
// lacks and before the look-up.
extern colorspace::InitMultiDisplayMap_t g_pfnInitMultiDisplayMap;
extern colorspace::SetupDisplayColorspaceTableNameIndex_t g_pfnSetupDisplayColorspaceTableNameIndex;
extern colorspace::GetDisplayNativeGamutValue_t g_pfnGetDisplayNativeGamutValue;
extern colorspace::ReadDisplayKeys_t g_pfnReadDisplayKeys;
extern colorspace::ReadDisplayString_t g_pfnReadDisplayString;
extern colorspace::ReadDisplayGammaRampTable_t g_pfnReadDisplayGammaRampTable;
