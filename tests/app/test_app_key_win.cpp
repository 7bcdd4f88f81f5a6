/*
 * Helpers that read and write values under key_'s path in HKEY_CURRENT_USER for tests. A failure
 * gives false, 0 or "<absent>", or no change, instead of an error.
 */
#include "tests/app/test_app_key_win.h"

#include <vector>

bool TestAppKey::Exists() const {
  HKEY key = nullptr;
  // Opened read-only, so checking does not create the key.
  if (RegOpenKeyExW(HKEY_CURRENT_USER, key_.Path().c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
    return false;
  RegCloseKey(key);
  return true;
}

void TestAppKey::SetValue(const wchar_t* name, DWORD type, const void* data, DWORD size) const {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, key_.Path().c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                      nullptr, &key, nullptr) != ERROR_SUCCESS)
    return;
  RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size);
  RegCloseKey(key);
}

DWORD TestAppKey::ValueType(const wchar_t* name, std::string* bytes) const {
  DWORD type = 0, size = 0;
  // The first call passes no buffer and only learns the type and size; RRF_NOEXPAND keeps
  // expandable strings as stored.
  if (RegGetValueW(HKEY_CURRENT_USER, key_.Path().c_str(), name, RRF_RT_ANY | RRF_NOEXPAND, &type,
                   nullptr, &size) != ERROR_SUCCESS)
    return 0;
  if (bytes != nullptr) {
    // One byte more than the reported size.
    std::vector<char> data(size + 1);
    RegGetValueW(HKEY_CURRENT_USER, key_.Path().c_str(), name, RRF_RT_ANY | RRF_NOEXPAND, &type,
                 data.data(), &size);
    // Uses the size reported by the second call.
    bytes->assign(data.data(), size);
  }
  return type;
}

std::wstring TestAppKey::Text(const wchar_t* name) const {
  wchar_t text[256] = {};
  // One wchar short of the buffer, so the last element stays zero and the text always ends.
  DWORD size = sizeof text - sizeof(wchar_t);
  // Only REG_SZ is accepted; a missing value, another type or a text that does not fit all give
  // "<absent>".
  if (RegGetValueW(HKEY_CURRENT_USER, key_.Path().c_str(), name, RRF_RT_REG_SZ, nullptr, text,
                   &size) != ERROR_SUCCESS)
    return L"<absent>";
  return text;
}
