/*
 * Windows side of the log-file helpers: builds the local-time line prefix, appends a prefix and
 * text to a named file, narrows wide text to bytes for that file, and reads environment variables
 * in either character width. Each append opens, writes, flushes and closes the file again, so no
 * handle stays open between lines.
 */
#include <windows.h>

#include <cstdio>

#include "sdk/log_file.h"

namespace {

// Takes ownership of the handle and closes it. A failed open arrives as INVALID_HANDLE_VALUE and
// writes nothing. The callers open with share mode 0, so a file that is open elsewhere is not
// written and the line is dropped.
void AppendToHandle(HANDLE file, const std::string& prefix, const std::string& text) {
  if (file == INVALID_HANDLE_VALUE) return;
  SetFilePointer(file, 0, nullptr, FILE_END);
  DWORD written = 0;
  WriteFile(file, prefix.data(), static_cast<DWORD>(prefix.size()), &written, nullptr);
  WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  FlushFileBuffers(file);
  CloseHandle(file);
}

}  // namespace

std::string LogTimePrefix() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  char prefix[64];
  // The prefix is month/day/year hour:minute:second followed by " - ". That is 22 characters, well
  // inside the 64-byte buffer.
  snprintf(prefix, sizeof(prefix), "%02d/%02d/%04d %02d:%02d:%02d - ", now.wMonth, now.wDay,
           now.wYear, now.wHour, now.wMinute, now.wSecond);
  return prefix;
}

void AppendLogFile(const char* path, const std::string& prefix, const std::string& text) {
  AppendToHandle(
      CreateFileA(path, GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr),
      prefix, text);
}

void AppendLogFile(const wchar_t* path, const std::string& prefix, const std::string& text) {
  AppendToHandle(
      CreateFileW(path, GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr),
      prefix, text);
}

std::string LogFileText(const char* text) { return text; }

std::string LogFileText(const wchar_t* text) {
  std::string out;
  // Only the low byte of each character is kept: U+00E9 becomes 0xE9, and U+4E2D becomes 0x2D.
  for (; *text != L'\0'; ++text) out += static_cast<char>(static_cast<unsigned>(*text) & 0xFFu);
  return out;
}

size_t ReadEnvironmentText(const char* name, char* out, size_t capacity) {
  return GetEnvironmentVariableA(name, out, static_cast<DWORD>(capacity));
}

size_t ReadEnvironmentText(const wchar_t* name, wchar_t* out, size_t capacity) {
  return GetEnvironmentVariableW(name, out, static_cast<DWORD>(capacity));
}
