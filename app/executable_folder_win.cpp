#include "app/executable_folder_win.h"

namespace {

// The longest path Windows can hand out, in UTF-16 units, with its terminator.
constexpr size_t kLongestPath = 32768;

// The full file name of `module`, the buffer grown until the name fits; empty on failure.
std::wstring ModuleFileName(HMODULE module) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(module, &path[0], static_cast<DWORD>(path.size()));
    if (n == 0) return std::wstring();
    // A name that filled the buffer may have been cut (Windows XP even leaves off the NUL).
    if (n < path.size()) return path.substr(0, n);
    if (path.size() >= kLongestPath) return std::wstring();
    path.resize(path.size() * 2);
  }
}

// "X:" or "X:\...", or a UNC or device path "\\...".
bool IsFullFolder(const std::wstring& folder) {
  const bool drive =
      folder.size() >= 2 && folder[1] == L':' &&
      ((folder[0] >= L'A' && folder[0] <= L'Z') || (folder[0] >= L'a' && folder[0] <= L'z')) &&
      (folder.size() == 2 || folder[2] == L'\\');
  return drive || folder.compare(0, 2, L"\\\\") == 0;
}

}  // namespace

std::wstring ModuleFolder(HMODULE module) {
  const std::wstring path = ModuleFileName(module);
  const size_t slash = path.find_last_of(L'\\');
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

std::wstring ExecutableFolder() { return ModuleFolder(nullptr); }

HMODULE LoadLibraryFromFolder(const std::wstring& folder, const wchar_t* fileName) {
  if (!IsFullFolder(folder)) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return nullptr;
  }
  return LoadLibraryW((folder + L"\\" + fileName).c_str());
}
