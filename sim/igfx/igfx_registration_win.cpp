#include "sim/igfx/igfx_class_id.h"

namespace {

bool SetText(const std::string& path, const char* name, const std::string& text) {
  HKEY key;
  if (RegCreateKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                      nullptr) != ERROR_SUCCESS)
    return false;
  // The stored size includes the terminating NUL; a null name writes the key's default value.
  const LONG rc = RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                 static_cast<DWORD>(text.size() + 1));
  RegCloseKey(key);
  return rc == ERROR_SUCCESS;
}

const std::string kClassKey = std::string("CLSID\\") + sim_igfx::kClassIdText;

}  // namespace

namespace sim_igfx {

bool RegisterCuiClass(const std::string& dllPath) {
  return SetText(kProgIdText, nullptr, "Intel Common User Interface (lab stand-in)") &&
         SetText(std::string(kProgIdText) + "\\CLSID", nullptr, kClassIdText) &&
         SetText(kClassKey, nullptr, "Intel Common User Interface (lab stand-in)") &&
         SetText(kClassKey + "\\ProgID", nullptr, kProgIdText) &&
         SetText(kClassKey + "\\InprocServer32", nullptr, dllPath) &&
         SetText(kClassKey + "\\InprocServer32", "ThreadingModel", "Both");
}

bool UnregisterCuiClass() {
  const LONG a = RegDeleteTreeA(HKEY_CLASSES_ROOT, kClassKey.c_str());
  const LONG b = RegDeleteTreeA(HKEY_CLASSES_ROOT, kProgIdText);
  return (a == ERROR_SUCCESS || a == ERROR_FILE_NOT_FOUND) &&
         (b == ERROR_SUCCESS || b == ERROR_FILE_NOT_FOUND);
}

}  // namespace sim_igfx
