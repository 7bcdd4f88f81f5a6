#include "colorengine/color_space_data_bin.h"

CColorSpaceDataBinVEL2::CColorSpaceDataBinVEL2(HVOSDK::IDisplay& owner) : CColorDataObject(owner) {
  ReadOwnerPnpId(owner);
  fileName_ = "ct.dat";
}

bool CColorSpaceDataBinVEL2::GetNativeGamut(GamutXy*) { return false; }

int CColorSpaceDataBinVEL2::DataLoadThread() {
  ReportNoData();
  return 0;
}
