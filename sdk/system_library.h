// Vendor libraries (the GPU drivers' DLLs) are loaded from the Windows system folder and from
// nowhere else: a bare file name is joined to the folder GetSystemDirectoryA names, so that no
// copy beside the program, in the current folder or on PATH can stand in for the driver's. A
// 32-bit process on 64-bit Windows asks for the same folder and the file system's redirection
// takes it to SysWOW64, where its own libraries lie. The folder is spelt out rather than asked
// for with LOAD_LIBRARY_SEARCH_SYSTEM32, which Windows 7 refuses without its loader update.
#pragma once

#include <windows.h>

#include <string>

// The path LoadSystemLibrary loads for `name`: a bare file name in the system folder; an
// absolute path ("C:\...", "\\server\...") as it stands. Empty for anything else (a relative
// path, an empty name), or when the system folder cannot be read or the path would not fit.
std::string SystemLibraryPath(const char* name);

// LoadLibraryExA of that path, the library's own dependencies looked up from its folder first.
// Null, with the last error set, when there is no such path or the library cannot be loaded.
HMODULE LoadSystemLibrary(const char* name);
