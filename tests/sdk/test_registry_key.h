// A registry key of the tests' own that is removed, with everything under it, before and
// after use.
#pragma once

#include <windows.h>

#include <string>

// Every accessor builds its key path with Join, so an empty sub means the key itself and "a" means
// path_\a. Each also ORs view_ into the access mask, so all calls and the removal address the same
// registry view. Each opened key is closed before returning, and failures come back as false.
class TestRegistryKey {
 public:
  // A view of 0 keeps the default view; a WOW64 flag such as KEY_WOW64_64KEY selects one
  // explicitly.
  TestRegistryKey(HKEY root, std::string path, REGSAM view = 0)
      : root_(root), path_(std::move(path)), view_(view) {
    Remove();
  }
  ~TestRegistryKey() { Remove(); }
  TestRegistryKey(const TestRegistryKey&) = delete;
  TestRegistryKey& operator=(const TestRegistryKey&) = delete;

  const std::string& path() const { return path_; }

  // Creates the key (or a subkey of it) without any value.
  bool Create(const std::string& sub = "") const {
    HKEY key = nullptr;
    // RegCreateKeyExA also creates any missing keys along the path and opens an existing one as it
    // is.
    if (RegCreateKeyExA(root_, Join(sub).c_str(), 0, nullptr, 0, KEY_WRITE | view_, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
      return false;
    RegCloseKey(key);
    return true;
  }
  bool SetString(const std::string& sub, const char* name, const std::string& value) const {
    // The size includes the terminating zero, so "abc" is stored as 4 bytes.
    return SetRaw(sub, name, REG_SZ, value.c_str(), static_cast<DWORD>(value.size() + 1));
  }
  bool SetRaw(const std::string& sub, const char* name, DWORD type, const void* data,
              DWORD size) const {
    HKEY key = nullptr;
    if (RegCreateKeyExA(root_, Join(sub).c_str(), 0, nullptr, 0, KEY_WRITE | view_, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
      return false;
    const LONG status = RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
  }
  // The raw bytes of a value; false when it cannot be read.
  bool Read(const std::string& sub, const char* name, std::string* data,
            DWORD* type = nullptr) const {
    HKEY key = nullptr;
    if (RegOpenKeyExA(root_, Join(sub).c_str(), 0, KEY_QUERY_VALUE | view_, &key) != ERROR_SUCCESS)
      return false;
    // A value larger than 4096 bytes makes the query fail, so Read returns false for it.
    char buffer[4096];
    DWORD size = sizeof(buffer);
    const LONG status =
        RegQueryValueExA(key, name, nullptr, type, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS) return false;
    // size now holds the bytes stored, including any terminator of a string value.
    data->assign(buffer, size);
    return true;
  }
  bool Exists(const std::string& sub = "") const {
    HKEY key = nullptr;
    if (RegOpenKeyExA(root_, Join(sub).c_str(), 0, KEY_READ | view_, &key) != ERROR_SUCCESS)
      return false;
    RegCloseKey(key);
    return true;
  }

 private:
  std::string Join(const std::string& sub) const {
    return sub.empty() ? path_ : path_ + "\\" + sub;
  }
  void Remove() const {
    HKEY parent = nullptr;
    const size_t cut = path_.find_last_of('\\');
    // Software\T\K splits into the parent Software\T and the leaf K. A path without a backslash
    // uses the root itself as parent.
    const std::string parentPath = cut == std::string::npos ? "" : path_.substr(0, cut);
    const std::string leaf = cut == std::string::npos ? path_ : path_.substr(cut + 1);
    // A parent that cannot be opened means nothing to remove, so the method returns silently.
    if (RegOpenKeyExA(root_, parentPath.c_str(), 0, KEY_ALL_ACCESS | view_, &parent) !=
        ERROR_SUCCESS)
      return;
    // Errors of both deletes are ignored, since the key may be absent. RegDeleteKeyExA passes
    // view_ so that the same view is targeted.
    RegDeleteTreeA(parent, leaf.c_str());
    RegDeleteKeyExA(parent, leaf.c_str(), view_, 0);
    RegCloseKey(parent);
  }

  HKEY root_;
  std::string path_;
  REGSAM view_;
};
