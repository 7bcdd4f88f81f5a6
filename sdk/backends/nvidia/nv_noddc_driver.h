// CNVNODDCDriver: the NVIDIA back-end without DDC/CI, for the GPU-side colour and view
// functions. Those arrive with the colour engine; until then its colour and view slots keep
// the interface's bodies that return 0.
#pragma once

#include "sdk/backends/nvidia/nv_enum_driver.h"

class CNVNODDCDriver : public virtual CNVEnumDriver {
 public:
  static constexpr int32_t kCapabilityFlags = 0xE80020;

  CNVNODDCDriver();
  ~CNVNODDCDriver() override;

  int GetDriverInfo(DriverInfo* info) override;
};
