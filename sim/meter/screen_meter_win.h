// The screen as the simulated meters see it: the pixel at the centre of the Windows monitor the
// meter is aimed at (lab monitor 0 is the primary monitor, lab monitor k the k-th monitor Windows
// lists after it), read back from the screen device context.
#pragma once

#include "sim/meter/sim_meter_sdk.h"

class ScreenMeterWin final : public MeterScreen {
 public:
  bool Sample(uint32_t monitor, uint8_t rgb[3], std::string* where) override;
  void Wait(uint32_t ms) override;
};
