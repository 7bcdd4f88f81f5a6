/*
 * The no-data source reads its owner's PnP ID, answers the built-in sRGB gamut as native gamut,
 * and its loader only reports that no data exists.
 */
#include "colorengine/no_color_space_data.h"
#include "colorengine/rules/standard_gamuts.h"

CNOColorSpaceData::CNOColorSpaceData(HVOSDK::IDisplay& owner) : CColorDataObject(owner) {
  ReadOwnerPnpId(owner);
}

bool CNOColorSpaceData::GetNativeGamut(GamutXy* out) {
  *out = BuiltInSrgbGamut();
  return true;
}

int CNOColorSpaceData::DataLoadThread() {
  ReportNoData();
  return 1;
}
