// A product key of the tests' own beside the tool's, removed before and after each use, and one
// that stands in for the application key meanwhile.
#pragma once

#include <windows.h>

#include <string>

#include "app/app_registry_win.h"
#include "tests/support/scoped_replacement.h"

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
  // A text value (up to 255 characters); "<absent>" when there is none.
  std::wstring Text(const wchar_t* name) const;

 private:
  void Remove() const { RegDeleteTreeW(HKEY_CURRENT_USER, key_.Path().c_str()); }
  AppKeyName key_;
};

// A TestAppKey that is the application key while it lives: what the product writes under its key
// (the results, through DefaultAppKey()) lands here, and the tool's own key is never touched.
class ScopedAppKey : public TestAppKey {
 public:
  explicit ScopedAppKey(const wchar_t* product) : TestAppKey(product) {}

 private:
  ScopedReplacement<AppKeyName> appKey_{AppKeySeam(), Name()};
};
