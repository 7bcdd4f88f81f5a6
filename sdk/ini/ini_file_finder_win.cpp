// The finder's listing of the Windows file system.
#include <windows.h>

#include "sdk/ini/ini_file_finder.h"
#include "sdk/sdk_log.h"

namespace HVOSDK {

namespace {

void CopyEntry(const WIN32_FIND_DATAA& data, FileSearchEntry* entry) {
  // cFileName is a fixed array; never read past it even when it lacks a terminator.
  size_t length = 0;
  while (length < sizeof(data.cFileName) && data.cFileName[length] != '\0') ++length;
  entry->name.assign(data.cFileName, length);
  entry->attributes = data.dwFileAttributes;
}

void* WindowsFindFirst(const std::string& pattern, FileSearchEntry* entry) {
  WIN32_FIND_DATAA data;
  HANDLE search = FindFirstFileA(pattern.c_str(), &data);
  if (search == INVALID_HANDLE_VALUE) return nullptr;
  CopyEntry(data, entry);
  return search;
}

bool WindowsFindNext(void* search, FileSearchEntry* entry) {
  WIN32_FIND_DATAA data;
  if (!FindNextFileA(static_cast<HANDLE>(search), &data)) return false;
  CopyEntry(data, entry);
  return true;
}

void WindowsFindClose(void* search) { FindClose(static_cast<HANDLE>(search)); }

void SdkLogLine(const char* message) { SDK_LOG(1, "%s", message); }

}  // namespace

const FileSearchTable& WindowsFileSearchTable() {
  static const FileSearchTable table = {&WindowsFindFirst, &WindowsFindNext, &WindowsFindClose,
                                        &SdkLogLine};
  return table;
}

CFileFinder::CFileFinder() : CFileFinder(WindowsFileSearchTable()) {}

}  // namespace HVOSDK
