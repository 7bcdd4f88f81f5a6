// CNOColorSpaceData: the source of a display for which no data file exists. Its native gamut
// is sRGB (white 0.313, 0.329); its loader loads nothing, clears data-available and signals.
#pragma once

#include "colorengine/color_data_object.h"

class CNOColorSpaceData : public CColorDataObject {
 public:
  explicit CNOColorSpaceData(HVOSDK::IDisplay& owner);

  bool GetNativeGamut(GamutXy* out) override;
  bool IsSourceValid() override { return true; }
  int DataLoadThread() override;
};
