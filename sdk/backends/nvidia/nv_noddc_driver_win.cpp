/*
 * Names the NVIDIA no-DDC/CI back-end; GetDriverInfo fills its capability flags and reports 1.
 */
#include "sdk/backends/nvidia/nv_noddc_driver.h"

CNVNODDCDriver::CNVNODDCDriver() { SetApiName("NV3 NODDC API"); }

CNVNODDCDriver::~CNVNODDCDriver() = default;

int CNVNODDCDriver::GetDriverInfo(DriverInfo* info) {
  FillDriverInfo(info, kCapabilityFlags);
  return 1;
}
