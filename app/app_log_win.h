// The application log: leveled lines, kept in memory, written through AppPrint to the file
// named by "PRINTJX" and to the debugger output.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/app_registry_win.h"
#include "sdk/log_sink.h"
#include "sdk/seam.h"

// Levels: 0 errors, 3 meter messages, 5 traces.
class CAppLog {
 public:
  static constexpr int kMaxLine = 260;

  // Reads the threshold from "LogLevel" under `key` (0 when absent); creates nothing.
  explicit CAppLog(const AppKeyName& key = DefaultAppKey());
  CAppLog(const CAppLog&) = delete;
  CAppLog& operator=(const CAppLog&) = delete;

  // 0 passed, -1 level above the threshold, -2 not formatted or longer than 260 characters.
  // Texts from outside the program go in as the argument of "%s", never as `format`.
  int Print(int level, const wchar_t* format, ...);

  int Threshold() const { return m_threshold; }
  size_t LineCount() const;
  std::wstring Line(size_t index) const;

 private:
  int m_threshold = 0;
  mutable std::mutex m_mutex;
  std::vector<std::unique_ptr<wchar_t[]>> m_lines;
};

// Writes one text (printf-style, at most 4095 characters) with the time prefix to the
// "PRINTJX" file and the debugger output; nothing when "PRINTJX" was unset, or too long for a
// path, at the first call.
void AppPrint(const wchar_t* format, ...);

// The sink of AppPrint: the file "PRINTJX" names and the debugger output.
using AppLogSink = LogSink<wchar_t>;
Seam<AppLogSink>& AppLogSinkSeam();

// The application log, null until the application object is built.
extern CAppLog* g_appLog;
CAppLog* GetAppLog();

// A line on the application log, when there is one (printf-style; a text from outside the
// program goes in through AppLogText, never as `format`).
template <typename... Args>
void AppLog(int level, const wchar_t* format, Args... args) {
  if (CAppLog* log = GetAppLog()) log->Print(level, format, args...);
}
inline void AppLogText(int level, const wchar_t* text) { AppLog(level, L"%ls", text); }
