// CColorSpaceDataDll: the source of a display whose panel data comes from the maker's
// colour-space library (color_space_library.h). It supplies the native gamut, read key by key
// through the library's ReadDisplayString; its loader loads no colour spaces, so the maps stay
// empty while the data-available flag stays true.
#pragma once

#include "colorengine/color_data_object.h"

class CColorSpaceDataDll : public CColorDataObject {
 public:
  // Loads the library unless an earlier library source did.
  explicit CColorSpaceDataDll(HVOSDK::IDisplay& owner);

  // The eight [NativeGamut] keys through ReadDisplayString, each defaulting to its text of
  // colormath/native_gamut.h (all eight without the library or the entry); true.
  bool GetNativeGamut(GamutXy* out) override;
  // True when the library is loaded.
  bool IsSourceValid() override;
  // Fills the monitor PnP codes and signals; 0.
  int DataLoadThread() override;
};
