// The decryption library's instance, reached in "decrypt.dll" by its full path in the
// executable's folder.
#include <windows.h>

#include "app/app_log_win.h"
#include "app/executable_folder_win.h"
#include "platform/hvo_decrypt.h"

namespace {

// Picks the message from how far loading got: no known folder, a library that would not load, or a
// loaded library lacking the instance export. It is called only after the export lookup has
// failed.
const wchar_t* LoadFault(const std::wstring& folder, HMODULE module) {
  if (folder.empty())
    return L"the executable's folder is unknown: " HVO_DECRYPT_LIBRARY_NAME_W L" is not loaded";
  if (module == nullptr) return L"cannot load " HVO_DECRYPT_LIBRARY_NAME_W;
  return L"no entry " HVO_DECRYPT_INSTANCE_EXPORT_W;
}

// Resolves the library's instance export. On any failure it logs the reason at level 0 and returns
// null.
HVODecryptInterface_Instance_t LoadInstanceEntry() {
  const std::wstring folder = ExecutableFolder();
  HMODULE module = LoadLibraryFromFolder(folder, HVO_DECRYPT_LIBRARY_NAME_W);
  FARPROC entry = module != nullptr ? GetProcAddress(module, HVO_DECRYPT_INSTANCE_EXPORT) : nullptr;
  if (entry == nullptr) {
    AppLog(0, L"[MeterDecryptCallback] %ls\r\n", LoadFault(folder, module));
    return nullptr;
  }
  return reinterpret_cast<HVODecryptInterface_Instance_t>(reinterpret_cast<void*>(entry));
}

}  // namespace

HVODecryptInterface* HVODecryptInterface::Instance() {
  // The function-local static runs the lookup on the first call only, so a failed load is never
  // retried. Each call asks the export for the instance afresh, or returns null without an export.
  static const HVODecryptInterface_Instance_t entry = LoadInstanceEntry();
  return entry != nullptr ? entry() : nullptr;
}
