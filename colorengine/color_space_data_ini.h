// CColorSpaceDataIni: the source that reads a display's colour spaces from a "gm" ini file
// (gm_1.ini to gm_6.ini) in or below the executable's folder. Its reader is not here yet: the
// loader reports no data (data-available false, the event signalled) and the source has no native
// gamut of its own.
#pragma once

#include "colorengine/color_data_object.h"

class CColorSpaceDataIni : public CColorDataObject {
 public:
  explicit CColorSpaceDataIni(HVOSDK::IDisplay& owner);

  bool GetNativeGamut(GamutXy* out) override;
  bool IsSourceValid() override { return false; }
  int DataLoadThread() override;
};
