/*
 * Builds the load path for vendor libraries. Absolute paths pass through unchanged, bare file
 * names are joined to the Windows system folder, and anything else is refused with
 * ERROR_INVALID_NAME before LoadLibraryExA is reached.
 */
#include <cstring>

#include "sdk/system_library.h"

namespace {

bool IsAbsolutePath(const char* name) {
  const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  const auto separator = [](char c) { return c == '\\' || c == '/'; };
  // Accepts "C:\x" or "C:/x" and names starting with two separators; a drive-relative "C:x" is not
  // absolute.
  if (letter(name[0]) && name[1] == ':' && separator(name[2])) return true;
  return separator(name[0]) && separator(name[1]);
}

bool IsBareFileName(const char* name) {
  // Any separator or colon, an empty name, "." or ".." rule the name out, so the joined path stays
  // inside the system folder.
  return name[0] != '\0' && std::strpbrk(name, "\\/:") == nullptr && std::strcmp(name, ".") != 0 &&
         std::strcmp(name, "..") != 0;
}

// An empty path, with the reason as the last error.
std::string NoPath(DWORD error) {
  SetLastError(error);
  return std::string();
}

}  // namespace

std::string SystemLibraryPath(const char* name) {
  if (name == nullptr) return NoPath(ERROR_INVALID_NAME);
  if (IsAbsolutePath(name)) return name;
  if (!IsBareFileName(name)) return NoPath(ERROR_INVALID_NAME);
  char folder[MAX_PATH] = {};
  const UINT n = GetSystemDirectoryA(folder, MAX_PATH);
  if (n == 0) return std::string();  // GetSystemDirectoryA's own error stands
  // GetSystemDirectoryA returns the size it needs when the folder does not fit, so n >= MAX_PATH
  // means the read was cut short.
  if (n >= MAX_PATH) return NoPath(ERROR_FILENAME_EXCED_RANGE);
  std::string path(folder, n);
  if (path.back() != '\\') path += '\\';
  path += name;
  if (path.size() >= MAX_PATH) return NoPath(ERROR_FILENAME_EXCED_RANGE);
  return path;
}

HMODULE LoadSystemLibrary(const char* name) {
  const std::string path = SystemLibraryPath(name);
  if (path.empty()) return nullptr;
  return LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}
