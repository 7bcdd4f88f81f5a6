// The decryption library's instance, reached in "decrypt.dll" beside the executable.
#include <windows.h>

#include "app/app_log_win.h"
#include "app/meter_sdk_win.h"
#include "platform/hvo_decrypt.h"

namespace {

// Loads the library by full path from the executable's folder and looks up its instance export.
// When either step fails, it logs which one and returns null. The module is never freed here, so
// the entry stays callable.
HVODecryptInterface_Instance_t LoadInstanceEntry() {
  const std::wstring path = ExecutableFolder() + L"\\" HVO_DECRYPT_LIBRARY_NAME_W;
  HMODULE module = LoadLibraryW(path.c_str());
  FARPROC entry = module != nullptr ? GetProcAddress(module, HVO_DECRYPT_INSTANCE_EXPORT) : nullptr;
  if (entry == nullptr) {
    if (CAppLog* log = GetAppLog()) {
      log->Print(0, L"[MeterDecryptCallback] %ls\r\n",
                 module == nullptr ? L"cannot load " HVO_DECRYPT_LIBRARY_NAME_W
                                   : L"no entry " HVO_DECRYPT_INSTANCE_EXPORT_W);
    }
    return nullptr;
  }
  return reinterpret_cast<HVODecryptInterface_Instance_t>(reinterpret_cast<void*>(entry));
}

}  // namespace

HVODecryptInterface* HVODecryptInterface::Instance() {
  // The lookup runs once; a failure is kept too, so later calls return null without retrying.
  static const HVODecryptInterface_Instance_t entry = LoadInstanceEntry();
  return entry != nullptr ? entry() : nullptr;
}
