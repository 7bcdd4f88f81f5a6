// CAMDNODDCDriver: the AMD back-end for the GPU side, without DDC/CI: here the display's
// colour-temperature source through ADL. The gamut, regamma and view operations arrive with
// the AMD colour engine; until then those slots keep the interface's bodies that return 0.
#pragma once

#include "sdk/backends/amd/amd_enum_driver.h"

class CAMDNODDCDriver : public virtual CAMDEnumDriver {
 public:
  CAMDNODDCDriver();
  ~CAMDNODDCDriver() override;

  int GetDriverInfo(DriverInfo* info) override;
  // The source into *value; 1 when ADL gave it. `which` is not used.
  int GetColorTemperatureSource(CDisplay* display, int which, int* value) override;
  // *value to ADL; 1 when ADL took it. `which` is not used.
  int SetColorTemperatureSource(CDisplay* display, int which, int* value) override;
};
