/*
 * All captures share one function-local vector, so the captured lines and the static accessors
 * outlive any single capture object, and the Clear in the constructor drops what an earlier
 * capture left. Keep is installed as the PRINTD sink and appends each logged text as one entry.
 */
#include <algorithm>

#include "tests/sdk/support/sdk_log_capture.h"

namespace {

std::vector<std::string>& CapturedLines() {
  static std::vector<std::string> lines;
  return lines;
}

}  // namespace

// dir_ is declared before printd_, so its folder already exists when the log file name is built
// from it.
ScopedSdkLogCapture::ScopedSdkLogCapture()
    : printd_("PRINTD", dir_.File("sdk.log").c_str()), sink_(SdkLogSinkSeam(), "PRINTD", &Keep) {
  Clear();
}

const std::vector<std::string>& ScopedSdkLogCapture::Lines() { return CapturedLines(); }

std::string ScopedSdkLogCapture::Text() {
  std::string text;
  for (const std::string& line : CapturedLines()) text += line;
  return text;
}

bool ScopedSdkLogCapture::Has(const std::string& line) {
  const std::vector<std::string>& lines = CapturedLines();
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

void ScopedSdkLogCapture::Clear() { CapturedLines().clear(); }

void ScopedSdkLogCapture::Keep(const char* text) { CapturedLines().push_back(text); }
