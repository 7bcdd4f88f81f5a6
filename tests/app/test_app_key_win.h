// A product key of the tests' own beside the tool's, removed before and after each use.
#pragma once

#include <windows.h>

#include <string>

#include "app/app_registry_win.h"

class TestAppKey {
 public:
  explicit TestAppKey(const wchar_t* product) {
    key_.product = product;
    Remove();
  }
  ~TestAppKey() { Remove(); }
  const AppKeyName& Name() const { return key_; }
  bool Exists() const;
  void SetValue(const wchar_t* name, DWORD type, const void* data, DWORD size) const;
  // Type and bytes of a value; type 0 when absent.
  DWORD ValueType(const wchar_t* name, std::string* bytes = nullptr) const;

 private:
  void Remove() const { RegDeleteTreeW(HKEY_CURRENT_USER, key_.Path().c_str()); }
  AppKeyName key_;
};
