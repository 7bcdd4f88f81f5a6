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

}  // namespace

SystemQueries DefaultSystemQueries() {
  SystemQueries queries;
  queries.enumDisplayDevicesA = EnumDisplayDevicesA;
  queries.getVersionExA = GetVersionExA;
  queries.findIsWow64Process = FindIsWow64Process;
  return queries;
}

const SystemQueries& CurrentSystemQueries() { return Table(); }

SystemQueries SetSystemQueries(const SystemQueries& queries) {
  const SystemQueries defaults = DefaultSystemQueries();
  SystemQueries previous = Table();
  SystemQueries next = queries;
  if (next.enumDisplayDevicesA == nullptr) next.enumDisplayDevicesA = defaults.enumDisplayDevicesA;
  if (next.getVersionExA == nullptr) next.getVersionExA = defaults.getVersionExA;
  if (next.findIsWow64Process == nullptr) next.findIsWow64Process = defaults.findIsWow64Process;
  Table() = next;
  return previous;
}
