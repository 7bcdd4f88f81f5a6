/*
 * Reads and creates the tool's values under HKEY_CURRENT_USER. AppKeySeam holds the key names and
 * is built on first use, and every caller shares it through DefaultAppKey. ReadOrCreateAppValue
 * opens the full path and reads a value through QueryFirstFourBytes. Where the value or the key is
 * missing, it writes a REG_DWORD 0 and gives 0.
 */
#include "app/app_registry_win.h"

#include <cstring>

namespace {

// A value larger than this makes the query fail, so it reads as absent.
constexpr DWORD kQueryBufferSize = 1023;

void SetDwordZero(HKEY key, const wchar_t* name) {
  const DWORD zero = 0;
  RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&zero), sizeof(zero));
}

HKEY CreateSubkey(HKEY parent, const wchar_t* name) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(parent, name, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                      &key, nullptr) != ERROR_SUCCESS) {
    // Null tells the caller to skip the deeper levels.
    return nullptr;
  }
  return key;
}

// Opens HKCU\parent, creates company and product under it, sets `name` to 0. Each step only
// after the one before it worked.
void CreateKeyAndValue(const AppKeyName& names, const wchar_t* name) {
  HKEY parent = nullptr;
  // The parent key is only opened, never created; without it nothing is made.
  if (RegOpenKeyExW(HKEY_CURRENT_USER, names.parent, 0, KEY_ALL_ACCESS, &parent) != ERROR_SUCCESS) {
    return;
  }
  HKEY company = CreateSubkey(parent, names.company);
  // The product key is created only under a company key that was opened or created.
  HKEY product = company != nullptr ? CreateSubkey(company, names.product) : nullptr;
  if (product != nullptr) {
    SetDwordZero(product, name);
    RegCloseKey(product);
  }
  if (company != nullptr) RegCloseKey(company);
  RegCloseKey(parent);
}

}  // namespace

std::wstring AppKeyName::Path() const {
  // The three names are joined by backslashes, parent first.
  return std::wstring(parent) + L"\\" + company + L"\\" + product;
}

Seam<AppKeyName>& AppKeySeam() {
  static Seam<AppKeyName> seam;
  return seam;
}

const AppKeyName& DefaultAppKey() { return AppKeySeam().Current(); }

bool QueryFirstFourBytes(HKEY key, const wchar_t* name, DWORD* value) {
  BYTE buffer[kQueryBufferSize] = {};
  DWORD size = sizeof(buffer);
  DWORD type = 0;
  if (RegQueryValueExW(key, name, nullptr, &type, buffer, &size) != ERROR_SUCCESS) return false;
  // Four bytes are copied whatever the value's type or size. A shorter value reads its missing
  // bytes as zero because the buffer was zeroed: a two-byte value 05 00 gives 5.
  memcpy(value, buffer, sizeof(*value));
  return true;
}

DWORD ReadOrCreateAppValue(const AppKeyName& names, const std::wstring& name) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, names.Path().c_str(), 0, KEY_ALL_ACCESS, &key) !=
      ERROR_SUCCESS) {
    // A missing key is created along with the value, and the result is 0 even when creation fails.
    CreateKeyAndValue(names, name.c_str());
    return 0;
  }
  DWORD value = 0;
  if (!QueryFirstFourBytes(key, name.c_str(), &value)) {
    // Any value the query rejects, such as one over 1023 bytes, is overwritten with 0.
    SetDwordZero(key, name.c_str());
    value = 0;
  }
  RegCloseKey(key);
  return value;
}
