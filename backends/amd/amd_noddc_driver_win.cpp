#include "backends/amd/amd_display.h"
#include "backends/amd/amd_noddc_driver.h"

CAMDNODDCDriver::CAMDNODDCDriver() { SetApiName("ATI3 NODDC API"); }

CAMDNODDCDriver::~CAMDNODDCDriver() = default;

int CAMDNODDCDriver::GetDriverInfo(DriverInfo* info) {
  if (info == nullptr) return 0;
  FillDriverInfo(info, ApiName().c_str(), kTypeId, driver_caps::kAmdNoDdc, true);
  return 1;
}

int CAMDNODDCDriver::GetColorTemperatureSource(CDisplay* display, int, int* value) {
  CScopedLock lock(this);
  AMDPortInfo port;
  if (value == nullptr ||
      !ReadPortInfo(display, &port, "CAMDNODDCDriver::GetColorTemperatureSource"))
    return 0;
  auto get = Adl<adl::ColorTemperatureSourceGetFunction>(adl::kDisplayColorTemperatureSourceGet);
  if (get == nullptr) return 0;
  int32_t source = 0;
  if (get(port.adapterIndex, port.displayIndex, &source) != adl::kOk) return 0;
  *value = source;
  return 1;
}

int CAMDNODDCDriver::SetColorTemperatureSource(CDisplay* display, int, int* value) {
  CScopedLock lock(this);
  AMDPortInfo port;
  if (value == nullptr ||
      !ReadPortInfo(display, &port, "CAMDNODDCDriver::SetColorTemperatureSource"))
    return 0;
  auto set = Adl<adl::ColorTemperatureSourceSetFunction>(adl::kDisplayColorTemperatureSourceSet);
  if (set == nullptr) return 0;
  return set(port.adapterIndex, port.displayIndex, *value) == adl::kOk ? 1 : 0;
}
