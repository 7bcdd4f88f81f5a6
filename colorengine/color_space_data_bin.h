// CColorSpaceDataBinVEL2: the source that reads a display's colour spaces from the binary file
// "ct.dat" in the executable's folder. Its reader is not here yet: the loader reports no data
// (data-available false, the event signalled) and the source has no native gamut of its own.
#pragma once

#include "colorengine/color_data_object.h"

class CColorSpaceDataBinVEL2 : public CColorDataObject {
 public:
  explicit CColorSpaceDataBinVEL2(HVOSDK::IDisplay& owner);

  bool GetNativeGamut(GamutXy* out) override;
  bool IsSourceValid() override { return false; }
  int DataLoadThread() override;
};
