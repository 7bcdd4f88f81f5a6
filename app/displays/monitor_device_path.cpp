/*
 * Splits a monitor device id at its first two backslashes into a model and a driver key, and
 * compares wide strings while ignoring the case of ASCII letters. For example,
 * "DISPLAY\ABC1234\{class}\0001" gives the model "ABC1234" and the driver key "{class}\0001".
 */
#include "app/displays/monitor_device_path.h"

namespace {

// Only A to Z are folded to lower case; every other character, including non-ASCII letters, is
// compared as it is.
wchar_t LowerAscii(wchar_t c) {
  return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

}  // namespace

bool SplitMonitorDeviceId(const std::wstring& deviceId, MonitorDevicePath* out) {
  const size_t first = deviceId.find(L'\\');
  if (first == std::wstring::npos) return false;
  const size_t second = deviceId.find(L'\\', first + 1);
  if (second == std::wstring::npos) return false;
  MonitorDevicePath path;
  path.model = deviceId.substr(first + 1, second - first - 1);
  path.driverKey = deviceId.substr(second + 1);
  if (path.model.empty() || path.driverKey.empty()) return false;
  *out = path;
  return true;
}

bool EqualNoCase(const std::wstring& a, const std::wstring& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}
