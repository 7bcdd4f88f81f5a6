/*
 * Keeps the application log. CAppLog reads its threshold from the registry once. It formats each
 * line at or below that threshold into its own 261-character buffer, keeps the line under a mutex,
 * and passes it with the process and thread ids to AppPrint. AppPrint formats into a
 * 4096-character stack buffer and writes the text through the sink AppLogSinkSeam holds, which is
 * built from "PRINTJX" and the debugger output. g_appLog stays null until it is set, so AppLog
 * calls before then do nothing.
 */
#include "app/app_log_win.h"

#include <windows.h>

#include <cstdarg>
#include <cwchar>

namespace {

// The size of AppPrint's stack buffer; AppPrint keeps the last character back as the terminator.
constexpr size_t kSinkBuffer = 4096;

void DebugOutput(const wchar_t* text) { OutputDebugStringW(text); }

// Formats into `buffer`, which holds `capacity` characters and a terminator and is zeroed
// beforehand. Wide texts are passed as "%ls", which every runtime reads as wide.
// -1 when the text does not fit.
int FormatInto(wchar_t* buffer, size_t capacity, const wchar_t* format, va_list args) {
  // At most `capacity` characters are written. A text that fills them all gets no terminator, so
  // the zeroed extra character of the buffer ends it.
  return _vsnwprintf(buffer, capacity, format, args);
}

}  // namespace

CAppLog* g_appLog = nullptr;

CAppLog* GetAppLog() { return g_appLog; }

Seam<AppLogSink>& AppLogSinkSeam() {
  static Seam<AppLogSink> seam(L"PRINTJX", &DebugOutput);
  return seam;
}

void AppPrint(const wchar_t* format, ...) {
  wchar_t message[kSinkBuffer] = {};
  va_list args;
  va_start(args, format);
  // One less than the buffer keeps the last zeroed character as the terminator; a text that is too
  // long is cut rather than dropped.
  FormatInto(message, kSinkBuffer - 1, format, args);
  va_end(args);

  AppLogSinkSeam().Current().Write(message);
}

CAppLog::CAppLog(const AppKeyName& key) {
  m_lines.reserve(100);
  HKEY handle = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, key.Path().c_str(), 0, KEY_ALL_ACCESS, &handle) !=
      ERROR_SUCCESS) {
    // Without the key the threshold stays 0, so only level-0 lines are kept.
    return;
  }
  DWORD level = 0;
  if (QueryFirstFourBytes(handle, L"LogLevel", &level)) m_threshold = static_cast<int>(level);
  RegCloseKey(handle);
}

int CAppLog::Print(int level, const wchar_t* format, ...) {
  // The level is checked before formatting, so a filtered line costs no allocation.
  if (level > m_threshold) return -1;
  if (format == nullptr) return -2;
  // kMaxLine + 1 zeroed characters: the extra one ends a line of exactly kMaxLine characters.
  std::unique_ptr<wchar_t[]> text(new wchar_t[kMaxLine + 1]());
  va_list args;
  va_start(args, format);
  int length = FormatInto(text.get(), kMaxLine, format, args);
  va_end(args);
  // A line longer than kMaxLine is dropped whole, unlike AppPrint, which cuts its text.
  if (length < 0 || length > kMaxLine) return -2;
  // The lock covers both the store and the AppPrint call, so lines reach the sink in the order
  // they are kept.
  std::lock_guard<std::mutex> guard(m_mutex);
  m_lines.push_back(std::move(text));
  AppPrint(L"%d-%d %ls", static_cast<int>(GetCurrentProcessId()),
           static_cast<int>(GetCurrentThreadId()), m_lines.back().get());
  return 0;
}

size_t CAppLog::LineCount() const {
  std::lock_guard<std::mutex> guard(m_mutex);
  return m_lines.size();
}

std::wstring CAppLog::Line(size_t index) const {
  std::lock_guard<std::mutex> guard(m_mutex);
  // An index out of range gives an empty text.
  return index < m_lines.size() ? std::wstring(m_lines[index].get()) : std::wstring();
}
