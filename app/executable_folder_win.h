// The executable's folder, and the maker's libraries that jx loads from it by full path.
#pragma once

#include <windows.h>

#include <string>

// The folder of `module`'s file (null: the executable), without its trailing backslash, however
// long the path is; empty when Windows does not name the file.
std::wstring ModuleFolder(HMODULE module);
// ModuleFolder of the executable.
std::wstring ExecutableFolder();

// Loads `fileName` from `folder` by its full path. A folder that is not a full path (an empty
// one stands for an executable's folder that is unknown) loads nothing: null, and the last
// error is ERROR_PATH_NOT_FOUND. The library is never searched for elsewhere.
HMODULE LoadLibraryFromFolder(const std::wstring& folder, const wchar_t* fileName);
