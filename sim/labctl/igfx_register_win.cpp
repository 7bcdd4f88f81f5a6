/*
 * Registers a COM server DLL by loading it, calling its DllRegisterServer export and unloading it
 * again.
 */
#include "sim/labctl/igfx_register_win.h"

#include <windows.h>

#include <cstdio>

namespace {

using RegisterEntry = HRESULT(STDAPICALLTYPE*)();

std::string HexCode(unsigned long code) {
  char text[16];
  // A failing HRESULT prints as eight hex digits, such as 0x80004005, rather than as a negative
  // decimal.
  std::snprintf(text, sizeof(text), "0x%08lX", code);
  return text;
}

}  // namespace

bool RegisterComServer(const std::string& dllPath, std::string* error) {
  // Given a full path, this flag makes the DLL's own folder the first place searched for its
  // dependencies.
  HMODULE module = LoadLibraryExA(dllPath.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (module == nullptr) {
    *error = "cannot load " + dllPath + " (error " + std::to_string(GetLastError()) + ")";
    return false;
  }
  const auto entry = reinterpret_cast<RegisterEntry>(
      reinterpret_cast<void*>(GetProcAddress(module, "DllRegisterServer")));
  bool ok = false;
  if (entry == nullptr) {
    *error = dllPath + " has no DllRegisterServer";
  } else {
    const HRESULT hr = entry();
    ok = SUCCEEDED(hr);
    if (!ok) *error = "DllRegisterServer of " + dllPath + " failed with " + HexCode(hr);
  }
  FreeLibrary(module);
  return ok;
}
