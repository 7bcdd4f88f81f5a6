/*
 * Appends the names of a key's subkeys or values. It asks for the count first, then enumerates
 * each index with a fixed-size name buffer.
 */
#include <memory>

#include "sdk/registry_enum.h"

namespace {

constexpr DWORD kSubkeyNameChars = 255;
constexpr DWORD kValueNameChars = 16383;

}  // namespace

void EnumRegistrySubkeys(HKEY key, std::vector<std::string>& names) {
  DWORD count = 0;
  if (RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr, nullptr,
                       nullptr, nullptr, nullptr) != ERROR_SUCCESS)
    return;
  char name[kSubkeyNameChars + 1];
  for (DWORD index = 0; index < count; ++index) {
    // The length goes in as the buffer size, including room for the NUL, and comes back as the
    // name's length without it. A longer name fails and is skipped.
    DWORD length = kSubkeyNameChars + 1;
    if (RegEnumKeyExA(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS)
      continue;
    names.emplace_back(name, length < kSubkeyNameChars ? length : kSubkeyNameChars);
  }
}

void EnumRegistryValues(HKEY key, std::vector<std::string>& names) {
  DWORD count = 0;
  if (RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, nullptr,
                       nullptr, nullptr, nullptr) != ERROR_SUCCESS)
    return;
  if (count == 0) return;
  // The value-name buffer of 16384 bytes comes from the heap, allocated once per call and only for
  // a key that has values.
  std::unique_ptr<char[]> name(new char[kValueNameChars + 1]);
  for (DWORD index = 0; index < count; ++index) {
    DWORD length = kValueNameChars + 1;
    if (RegEnumValueA(key, index, name.get(), &length, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS)
      continue;
    names.emplace_back(name.get(), length < kValueNameChars ? length : kValueNameChars);
  }
}
