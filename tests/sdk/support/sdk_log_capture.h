// The SDK log's lines of a test: while the object lives, logging is on (PRINTD names a file in
// a folder of the object's own) and every line reaches the object instead of that file and the
// debugger. One capture at a time; the sink of before comes back when it goes.
#pragma once

#include <string>
#include <vector>

#include "sdk/sdk_log.h"
#include "tests/support/scoped_environment_win.h"
#include "tests/support/scoped_replacement.h"
#include "tests/support/temp_dir.h"

class ScopedSdkLogCapture {
 public:
  ScopedSdkLogCapture();
  ScopedSdkLogCapture(const ScopedSdkLogCapture&) = delete;
  ScopedSdkLogCapture& operator=(const ScopedSdkLogCapture&) = delete;

  // The lines since the capture began or the last Clear, one entry per line as the log wrote it.
  static const std::vector<std::string>& Lines();
  // The same lines, one after another.
  static std::string Text();
  // Whether `line` (with its line end) is one of them.
  static bool Has(const std::string& line);
  static void Clear();

 private:
  static void Keep(const char* text);

  TempDir dir_;
  ScopedEnvironmentVariable printd_;
  ScopedReplacement<SdkLogSink> sink_;
};
