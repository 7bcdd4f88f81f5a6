/*
 * Prepares a DISPLAY_DEVICEA for enumeration and reads an adapter's device name, either narrow or
 * converted to UTF-16.
 */
#include <cstring>
#include <vector>

#include "backends/intel/intel_adapter_name.h"

DISPLAY_DEVICEA EmptyDisplayDevice() {
  DISPLAY_DEVICEA device{};
  device.cb = sizeof(device);
  return device;
}

std::string AdapterDeviceName(const DISPLAY_DEVICEA& adapter) {
  return std::string(adapter.DeviceName, strnlen(adapter.DeviceName, sizeof(adapter.DeviceName)));
}

bool WideAdapterName(const DISPLAY_DEVICEA& adapter, std::u16string* wide) {
  const std::string name = AdapterDeviceName(adapter);
  // A length of -1 makes both conversion calls count the terminating null, so n includes it.
  const int n = MultiByteToWideChar(CP_THREAD_ACP, 0, name.c_str(), -1, nullptr, 0);
  if (n <= 0) return false;
  std::vector<wchar_t> buffer(static_cast<size_t>(n));
  if (MultiByteToWideChar(CP_THREAD_ACP, 0, name.c_str(), -1, buffer.data(), n) <= 0) return false;
  // Drops that terminator; each wchar_t, which is 16 bits on Windows, becomes one char16_t.
  wide->assign(buffer.begin(), buffer.end() - 1);
  return true;
}
