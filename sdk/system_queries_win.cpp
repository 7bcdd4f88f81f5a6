/*
 * Fills the SystemQueries table with the real Windows functions and holds it in a seam built at
 * first use. IsWow64Process is looked up at run time in KERNEL32, so a system without it yields a
 * null function rather than a load failure.
 */
#include "sdk/system_queries.h"

namespace {

IsWow64ProcessFunction FindIsWow64Process() {
  HMODULE kernel = GetModuleHandleA("KERNEL32");
  if (kernel == nullptr) return nullptr;
  return reinterpret_cast<IsWow64ProcessFunction>(
      reinterpret_cast<void*>(GetProcAddress(kernel, "IsWow64Process")));
}

SystemQueries RealSystemQueries() {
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

}  // namespace

Seam<SystemQueries>& SystemQueriesSeam() {
  static Seam<SystemQueries> seam(RealSystemQueries());
  return seam;
}
