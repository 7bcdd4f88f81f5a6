// The SDK log: one process-wide debug sink (file named by "PRINTD" plus the debugger output),
// a hex dump on that sink, and leveled log objects.
#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "sdk/log_sink.h"
#include "sdk/seam.h"

// Writes one message (printf-style, at most 4095 characters) to the log file and the debugger
// output, when "PRINTD" named a file at the first call. No line break is added.
void SdkPrint(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// Hex dump of `length` bytes through SdkPrint, eight bytes a line.
void SdkHexDump(const unsigned char* data, int length);

// The sink of SdkPrint: the file "PRINTD" names and the debugger output.
using SdkLogSink = LogSink<char>;
Seam<SdkLogSink>& SdkLogSinkSeam();

class CSdkLog {
 public:
  static constexpr int kMaxMessage = 260;
  // The log keeps the last this many messages; older ones are dropped.
  static constexpr size_t kKeptLines = 1000;

  explicit CSdkLog(int threshold);
  CSdkLog(const CSdkLog&) = delete;
  CSdkLog& operator=(const CSdkLog&) = delete;

  // 0 written, -1 above the threshold, -2 not formatted or longer than 260 characters.
  int Print(int level, const char* format, ...)
#if defined(__GNUC__)
      __attribute__((format(printf, 3, 4)))
#endif
      ;
  // Hex dump through Print at level 0, then a separator line; always 1.
  int Dump(int length, const unsigned char* data);

  int Threshold() const { return threshold_; }
  // The messages kept (the last kKeptLines), as formatted; index 0 is the oldest.
  size_t LineCount() const;
  std::string Line(size_t index) const;

 private:
  int threshold_;
  mutable std::mutex mutex_;
  std::deque<std::unique_ptr<char[]>> lines_;
};

// The two SDK log objects, created by the display system's initialisation. Null before that:
// callers log through the macros below, which check.
extern CSdkLog* g_ddcLog;
extern CSdkLog* g_sdkLog;

// A message on the DDC/CI or the SDK log, when that log exists (printf-style arguments).
#define DDC_LOG(level, ...)                                       \
  do {                                                            \
    if (g_ddcLog != nullptr) g_ddcLog->Print(level, __VA_ARGS__); \
  } while (0)
#define SDK_LOG(level, ...)                                       \
  do {                                                            \
    if (g_sdkLog != nullptr) g_sdkLog->Print(level, __VA_ARGS__); \
  } while (0)
