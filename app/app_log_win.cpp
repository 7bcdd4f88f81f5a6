#include "app/app_log_win.h"

#include "sdk/log_file.h"

#include <windows.h>

#include <atomic>
#include <cstdarg>
#include <cwchar>

namespace {

constexpr size_t kSinkBuffer = 4096;

struct SinkState {
  std::mutex mutex;
  LogFileSetting<wchar_t> file{L"PRINTJX"};
};

SinkState& Sink() {
  static SinkState state;
  return state;
}

void DefaultDebugOutput(const wchar_t* text) { OutputDebugStringW(text); }

std::atomic<AppDebugOutputFunction> g_debugOutput{&DefaultDebugOutput};

// Low byte of each character: the file is single-byte text.
std::string LowBytes(const wchar_t* text) {
  std::string out;
  for (; *text != L'\0'; ++text) out += static_cast<char>(static_cast<unsigned>(*text) & 0xFFu);
  return out;
}

// Formats into `buffer`, which holds `capacity` characters and a terminator and is zeroed
// beforehand. Wide texts are passed as "%ls", which every runtime reads as wide.
// -1 when the text does not fit.
int FormatInto(wchar_t* buffer, size_t capacity, const wchar_t* format, va_list args) {
  return _vsnwprintf(buffer, capacity, format, args);
}

}  // namespace

CAppLog* g_appLog = nullptr;

CAppLog* GetAppLog() { return g_appLog; }

AppDebugOutputFunction SetAppDebugOutput(AppDebugOutputFunction function) {
  return g_debugOutput.exchange(function != nullptr ? function : &DefaultDebugOutput);
}

void AppPrintResetForTesting() {
  SinkState& sink = Sink();
  std::lock_guard<std::mutex> guard(sink.mutex);
  sink.file.Reset();
}

void AppPrint(const wchar_t* format, ...) {
  wchar_t message[kSinkBuffer] = {};
  va_list args;
  va_start(args, format);
  FormatInto(message, kSinkBuffer - 1, format, args);
  va_end(args);

  SinkState& sink = Sink();
  std::lock_guard<std::mutex> guard(sink.mutex);
  const wchar_t* path = sink.file.Path();
  if (path == nullptr) return;
  AppendLogFile(path, LogTimePrefix(), LowBytes(message));
  g_debugOutput.load()(message);
}

CAppLog::CAppLog(const AppKeyName& key) {
  lines_.reserve(100);
  HKEY handle = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, key.Path().c_str(), 0, KEY_ALL_ACCESS, &handle) !=
      ERROR_SUCCESS) {
    return;
  }
  DWORD level = 0;
  if (QueryFirstFourBytes(handle, L"LogLevel", &level)) threshold_ = static_cast<int>(level);
  RegCloseKey(handle);
}

int CAppLog::Print(int level, const wchar_t* format, ...) {
  if (level > threshold_) return -1;
  if (format == nullptr) return -2;
  std::unique_ptr<wchar_t[]> text(new wchar_t[kMaxLine + 1]());
  va_list args;
  va_start(args, format);
  int length = FormatInto(text.get(), kMaxLine, format, args);
  va_end(args);
  if (length < 0 || length > kMaxLine) return -2;
  std::lock_guard<std::mutex> guard(mutex_);
  lines_.push_back(std::move(text));
  AppPrint(L"%d-%d %ls", static_cast<int>(GetCurrentProcessId()),
           static_cast<int>(GetCurrentThreadId()), lines_.back().get());
  return 0;
}

size_t CAppLog::LineCount() const {
  std::lock_guard<std::mutex> guard(mutex_);
  return lines_.size();
}

std::wstring CAppLog::Line(size_t index) const {
  std::lock_guard<std::mutex> guard(mutex_);
  return index < lines_.size() ? std::wstring(lines_[index].get()) : std::wstring();
}
