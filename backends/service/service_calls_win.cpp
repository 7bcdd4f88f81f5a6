#include "backends/service/service_calls.h"

Seam<ServiceControlCalls>& ServiceControlSeam() {
  static Seam<ServiceControlCalls> seam(ServiceControlCalls{
      &OpenSCManagerA, &OpenServiceA, &ControlService, &QueryServiceStatusEx, &CloseServiceHandle});
  return seam;
}

Seam<ServicePipeCalls>& ServicePipeSeam() {
  static Seam<ServicePipeCalls> seam(
      ServicePipeCalls{&CreateFileA, &WaitNamedPipeA, &SetNamedPipeHandleState,
                       &GetNamedPipeServerProcessId, &TransactNamedPipe, &CloseHandle});
  return seam;
}

Seam<MonitorDeviceCalls>& MonitorDeviceSeam() {
  static Seam<MonitorDeviceCalls> seam(MonitorDeviceCalls{
      &SetupDiGetClassDevsExA, &SetupDiEnumDeviceInfo, &SetupDiGetDeviceRegistryPropertyA,
      &SetupDiOpenDevRegKey, &SetupDiDestroyDeviceInfoList});
  return seam;
}
