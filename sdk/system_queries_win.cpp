#include "sdk/system_queries.h"

namespace {

IsWow64ProcessFunction FindIsWow64Process() {
  HMODULE kernel = GetModuleHandleA("KERNEL32");
  if (kernel == nullptr) return nullptr;
  return reinterpret_cast<IsWow64ProcessFunction>(
      reinterpret_cast<void*>(GetProcAddress(kernel, "IsWow64Process")));
}

SystemQueries& Table() {
  static SystemQueries table = DefaultSystemQueries();
  return table;
}

template <typename Function>
void FallBack(Function* entry, Function real) {
  if (*entry == nullptr) *entry = real;
}

}  // namespace

SystemQueries DefaultSystemQueries() {
  SystemQueries queries;
  queries.enumDisplayDevicesA = EnumDisplayDevicesA;
  queries.getVersionExA = GetVersionExA;
  queries.findIsWow64Process = FindIsWow64Process;
  queries.getSystemMetrics = GetSystemMetrics;
  queries.enumDisplayMonitors = EnumDisplayMonitors;
  queries.getMonitorInfoA = GetMonitorInfoA;
  queries.monitorFromPoint = MonitorFromPoint;
  queries.enumDisplaySettingsExA = EnumDisplaySettingsExA;
  return queries;
}

const SystemQueries& CurrentSystemQueries() { return Table(); }

SystemQueries SetSystemQueries(const SystemQueries& queries) {
  const SystemQueries defaults = DefaultSystemQueries();
  SystemQueries previous = Table();
  SystemQueries next = queries;
  FallBack(&next.enumDisplayDevicesA, defaults.enumDisplayDevicesA);
  FallBack(&next.getVersionExA, defaults.getVersionExA);
  FallBack(&next.findIsWow64Process, defaults.findIsWow64Process);
  FallBack(&next.getSystemMetrics, defaults.getSystemMetrics);
  FallBack(&next.enumDisplayMonitors, defaults.enumDisplayMonitors);
  FallBack(&next.getMonitorInfoA, defaults.getMonitorInfoA);
  FallBack(&next.monitorFromPoint, defaults.monitorFromPoint);
  FallBack(&next.enumDisplaySettingsExA, defaults.enumDisplaySettingsExA);
  Table() = next;
  return previous;
}
