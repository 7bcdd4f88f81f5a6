// CColorSpaceDataDll: the source that reads a display's colour spaces from the maker's colour-space
// data library. Its reader is not here yet: the loader reports no data (data-available false, the
// event signalled) and the source has no native gamut of its own.
#pragma once

#include "colorengine/color_data_object.h"

class CColorSpaceDataDll : public CColorDataObject {
 public:
  explicit CColorSpaceDataDll(HVOSDK::IDisplay& owner);

  bool GetNativeGamut(GamutXy* out) override;
  bool IsSourceValid() override { return false; }
  int DataLoadThread() override;
};
