#include "colorengine/color_space_data_ini.h"

CColorSpaceDataIni::CColorSpaceDataIni(HVOSDK::IDisplay& owner) : CColorDataObject(owner) {
  ReadOwnerPnpId(owner);
}

bool CColorSpaceDataIni::GetNativeGamut(GamutXy*) { return false; }

int CColorSpaceDataIni::DataLoadThread() {
  ReportNoData();
  return 0;
}
