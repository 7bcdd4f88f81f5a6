/*
 * Implements the SDK log. SdkPrint formats into a 4096-byte buffer and hands it to the sink held
 * by a seam, which a test can replace; the hex dumps and every CSdkLog message go through it.
 * CSdkLog keeps its last formatted messages in a mutex-guarded deque. It forwards each message,
 * prefixed with process and thread id, to SdkPrint while still holding that mutex.
 */
#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "sdk/sdk_log.h"

CSdkLog* g_ddcLog = nullptr;
CSdkLog* g_sdkLog = nullptr;

namespace {

constexpr size_t kSinkBuffer = 4096;

void DebugOutput(const char* text) { OutputDebugStringA(text); }

}  // namespace

Seam<SdkLogSink>& SdkLogSinkSeam() {
  // The real sink is built at the first call from the variable name and the debugger writer.
  static Seam<SdkLogSink> seam("PRINTD", &DebugOutput);
  return seam;
}

void SdkPrint(const char* format, ...) {
  char message[kSinkBuffer] = {};
  va_list args;
  va_start(args, format);
  // Longer output is cut to 4095 characters plus the terminator.
  vsnprintf(message, sizeof(message), format, args);
  va_end(args);

  SdkLogSinkSeam().Current().Write(message);
}

void SdkHexDump(const unsigned char* data, int length) {
  if (data == nullptr || length <= 0) return;
  char line[256] = {};
  size_t used = 0;
  int lineStart = 0;
  for (int i = 0; i < length; ++i) {
    used += snprintf(line + used, sizeof(line) - used, " %.2X", data[i]);
    // Example: 10 bytes give one line at offset 0000 with eight bytes and a second line at 0008
    // with the last two.
    if ((i + 1) % 8 == 0) {
      SdkPrint("%.4X:%s\n", lineStart, line);
      line[0] = '\0';
      used = 0;
      lineStart = i + 1;
    }
  }
  if (used > 0) SdkPrint("%.4x:%s\n", lineStart, line);
}

CSdkLog::CSdkLog(int threshold) : threshold_(threshold) {}

int CSdkLog::Print(int level, const char* format, ...) {
  // Levels above the threshold are dropped: with threshold 3, level 5 returns -1 and nothing is
  // kept.
  if (level > threshold_) return -1;
  std::unique_ptr<char[]> text(new char[kMaxMessage + 1]());
  va_list args;
  va_start(args, format);
  int length = vsnprintf(text.get(), kMaxMessage + 1, format, args);
  va_end(args);
  // vsnprintf reports the full length, so a 300-character message returns -2 and is neither kept
  // nor printed, rather than stored cut short.
  if (length < 0 || length > kMaxMessage) return -2;
  {
    std::lock_guard<std::mutex> guard(mutex_);
    lines_.push_back(std::move(text));
    // Trimming after each push keeps the deque at no more than kKeptLines entries.
    if (lines_.size() > kKeptLines) lines_.pop_front();
    SdkPrint("%d-%d %s", static_cast<int>(GetCurrentProcessId()),
             static_cast<int>(GetCurrentThreadId()), lines_.back().get());
  }
  return 0;
}

int CSdkLog::Dump(int length, const unsigned char* data) {
  char line[256] = {};
  size_t used = 0;
  for (int i = 1; data != nullptr && i <= length; ++i) {
    used += snprintf(line + used, sizeof(line) - used, "%.2X", data[i - 1]);
    if (i % 4 == 0) used += snprintf(line + used, sizeof(line) - used, " ");
    // Hex pairs are grouped four bytes to a space and sixteen bytes to a logged line; each line is
    // one Print at level 0, so a threshold below 0 drops the whole dump.
    if (i % 16 == 0) {
      snprintf(line + used, sizeof(line) - used, "\r\n");
      Print(0, "%s", line);
      line[0] = '\0';
      used = 0;
    }
  }
  if (used > 0) Print(0, "%s", line);
  Print(0, "\r\n%s\r\n", std::string(89, '-').c_str());
  return 1;
}

size_t CSdkLog::LineCount() const {
  std::lock_guard<std::mutex> guard(mutex_);
  return lines_.size();
}

std::string CSdkLog::Line(size_t index) const {
  std::lock_guard<std::mutex> guard(mutex_);
  return index < lines_.size() ? std::string(lines_[index].get()) : std::string();
}
