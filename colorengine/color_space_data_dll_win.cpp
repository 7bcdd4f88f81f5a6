#include "colorengine/color_space_data_dll.h"

CColorSpaceDataDll::CColorSpaceDataDll(HVOSDK::IDisplay& owner) : CColorDataObject(owner) {}

bool CColorSpaceDataDll::GetNativeGamut(GamutXy*) { return false; }

int CColorSpaceDataDll::DataLoadThread() {
  ReportNoData();
  return 0;
}
