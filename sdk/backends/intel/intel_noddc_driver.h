// CIntelNODDCDriver: the Intel back-end for the GPU side, without DDC/CI. Its colour and view
// operations arrive with the Intel colour engine; until then those slots keep the interface's
// bodies that return 0.
#pragma once

#include "sdk/backends/intel/intel_enum_driver.h"

class CIntelNODDCDriver : public virtual CIntelEnumDriver {
 public:
  CIntelNODDCDriver();
  ~CIntelNODDCDriver() override;
};
