/*
 * Names the Intel no-DDC/CI back-end and registers itself as display owner.
 */
#include "sdk/backends/intel/intel_noddc_driver.h"

CIntelNODDCDriver::CIntelNODDCDriver() {
  SetApiName("INTEL NODDC API");
  SetDisplayOwner(static_cast<CIntelEnumDriver*>(this));
}

CIntelNODDCDriver::~CIntelNODDCDriver() = default;
