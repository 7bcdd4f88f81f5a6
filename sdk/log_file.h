// The file side of the SDK's and the application's logs: the time prefix of every line and the
// unbuffered append (open, seek to the end, write, flush, close) that puts a line on disk before
// the call returns.
#pragma once

#include <cstddef>
#include <string>

// "%02d/%02d/%04d %02d:%02d:%02d - " of the local time: month, day, year, hour, minute, second.
std::string LogTimePrefix();

// Append `prefix` and `text` to the file at `path`, created when absent and shared with nobody
// while it is open. Failures lose the line and are otherwise ignored.
void AppendLogFile(const char* path, const std::string& prefix, const std::string& text);
void AppendLogFile(const wchar_t* path, const std::string& prefix, const std::string& text);

// The bytes of a log line in its file: the text itself, or the low byte of each wide character
// (the file is single-byte text).
std::string LogFileText(const char* text);
std::string LogFileText(const wchar_t* text);

// Length of the environment variable `name` copied into `out` (capacity characters with the
// terminator), 0 when it is unset; a value that does not fit returns its full length unread.
size_t ReadEnvironmentText(const char* name, char* out, size_t capacity);
size_t ReadEnvironmentText(const wchar_t* name, wchar_t* out, size_t capacity);

// The log file named by an environment variable, read at the first use only: a later change of
// the variable has no effect. A value of 260 characters or more leaves file logging off rather
// than naming a cut path. Not locked: the sink that owns it serialises its use.
template <typename Char>
class LogFileSetting {
 public:
  static constexpr size_t kPathSize = 260;

  explicit LogFileSetting(const Char* variable) : variable_(variable) {}

  // The file's path, or nullptr when file logging is off.
  const Char* Path() {
    if (!consulted_) Consult();
    return enabled_ ? path_ : nullptr;
  }

 private:
  void Consult() {
    consulted_ = true;
    Char value[kPathSize + 1] = {};
    const size_t length = ReadEnvironmentText(variable_, value, kPathSize + 1);
    if (length == 0 || length >= kPathSize) return;
    for (size_t i = 0; i <= length; ++i) path_[i] = value[i];
    enabled_ = true;
  }

  const Char* variable_;
  bool consulted_ = false;
  bool enabled_ = false;
  Char path_[kPathSize] = {};
};
