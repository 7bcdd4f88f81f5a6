/*
 * Names this back-end, reports its driver information, and reads and writes a display's
 * colour-temperature source through ADL. Each call works on the adapter and display index found in
 * the display's port record and runs under the back-end's lock.
 */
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
  const char* where = "CAMDNODDCDriver::GetColorTemperatureSource";
  AMDPortInfo port;
  // `which` is ignored. *value is written only after ADL answered, so on failure it keeps the
  // caller's value.
  if (value == nullptr || !ReadPortInfo(display, &port, where)) return 0;
  auto get = Adl<adl::ColorTemperatureSourceGetFunction>(adl::kDisplayColorTemperatureSourceGet);
  if (get == nullptr) return 0;
  int32_t source = 0;
  const adl::Status status = get(port.adapterIndex, port.displayIndex, &source);
  if (status != adl::kOk) {
    LogRefusal(where, port, status);
    return 0;
  }
  *value = source;
  return 1;
}

int CAMDNODDCDriver::SetColorTemperatureSource(CDisplay* display, int, int* value) {
  CScopedLock lock(this);
  const char* where = "CAMDNODDCDriver::SetColorTemperatureSource";
  AMDPortInfo port;
  if (value == nullptr || !ReadPortInfo(display, &port, where)) return 0;
  auto set = Adl<adl::ColorTemperatureSourceSetFunction>(adl::kDisplayColorTemperatureSourceSet);
  if (set == nullptr) return 0;
  // The source is sent by value; *value is never written back.
  const adl::Status status = set(port.adapterIndex, port.displayIndex, *value);
  if (status != adl::kOk) {
    LogRefusal(where, port, status);
    return 0;
  }
  return 1;
}
