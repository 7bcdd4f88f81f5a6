// The application key under HKEY_CURRENT_USER and its value reads.
#pragma once

#include <windows.h>

#include <string>

#include "sdk/seam.h"

// Where the tool keeps its results: HKEY_CURRENT_USER `parent`\`company`\`product`. Tests name
// a product key of their own.
struct AppKeyName {
  const wchar_t* parent = L"Software";
  const wchar_t* company = L"Halvern Optics";
  const wchar_t* product = L"JX";
  std::wstring Path() const;
};

// The application key the tool writes its results to and reads its settings from:
// "Software\Halvern Optics\JX", unless a test put a key of its own in place.
Seam<AppKeyName>& AppKeySeam();
// AppKeySeam().Current().
const AppKeyName& DefaultAppKey();

// Reads value `name` of `key` into a zeroed 1023-byte buffer and gives its first four bytes,
// whatever its type; false when the query fails (absent, or longer than the buffer).
bool QueryFirstFourBytes(HKEY key, const wchar_t* name, DWORD* value);

// The value `name` under the application key. An absent or unreadable value is set to
// REG_DWORD 0, and an absent key is created on the way; both give 0.
DWORD ReadOrCreateAppValue(const AppKeyName& key, const std::wstring& name);
