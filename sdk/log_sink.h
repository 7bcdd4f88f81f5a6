// LogSink<Char>: where the lines of the SDK's and the application's logs go. Each line is
// appended, with the time prefix, to the file an environment variable names (read at the first
// line only) and then handed to a second output, the debugger's in the product. A log reaches
// its sink through a seam; a test's sink of its own reads the environment afresh, as at process
// start, and gives its lines to the test.
#pragma once

#include <mutex>

#include "sdk/log_file.h"

template <typename Char>
class LogSink {
 public:
  using Output = void (*)(const Char* text);

  LogSink(const Char* variable, Output output) : file_(variable), output_(output) {}
  LogSink(const LogSink&) = delete;
  LogSink& operator=(const LogSink&) = delete;

  // Nothing when no file is named; the file receives the low byte of each wide character.
  void Write(const Char* message) const {
    std::lock_guard<std::mutex> guard(mutex_);
    const Char* path = file_.Path();
    if (path == nullptr) return;
    AppendLogFile(path, LogTimePrefix(), LogFileText(message));
    output_(message);
  }

 private:
  mutable std::mutex mutex_;
  mutable LogFileSetting<Char> file_;  // guarded by mutex_
  Output output_;
};
