/*
 * Supplies the default table behind each seam. On its first call, each accessor builds a
 * function-local static seam filled with the matching Windows functions, and it hands out that
 * same seam on every later call.
 */
#include "backends/service/service_calls.h"
#include "backends/service/service_pipe.h"

Seam<ServiceControlCalls>& ServiceControlSeam() {
  static Seam<ServiceControlCalls> seam(ServiceControlCalls{
      &OpenSCManagerA, &OpenServiceA, &ControlService, &QueryServiceStatusEx, &CloseServiceHandle});
  return seam;
}

Seam<ServicePipeCalls>& ServicePipeSeam() {
  static Seam<ServicePipeCalls> seam(ServicePipeCalls{
      &CreateFileA, &WaitNamedPipeA, &SetNamedPipeHandleState, &GetNamedPipeServerProcessId,
      &TransactNamedPipe, &CancelIoEx, &GetOverlappedResult, &CloseHandle});
  return seam;
}

Seam<DWORD>& ServicePipeWaitSeam() {
  // The pipe wait starts at kServicePipeWaitMs (35000 ms) unless it is replaced.
  static Seam<DWORD> seam(kServicePipeWaitMs);
  return seam;
}

Seam<MonitorDeviceCalls>& MonitorDeviceSeam() {
  static Seam<MonitorDeviceCalls> seam(MonitorDeviceCalls{
      &SetupDiGetClassDevsExA, &SetupDiEnumDeviceInfo, &SetupDiGetDeviceRegistryPropertyA,
      &SetupDiOpenDevRegKey, &SetupDiDestroyDeviceInfoList});
  return seam;
}
