// The DLL face of the ADL stand-in: the ADL entries the AMD back-end calls, exported under their
// plain names. The lab file (JX_LAB_FILE or JX_LAB) is read again at every
// ADL_Main_Control_Create. The build without JX_ADL_PARTIAL_LIBRARY stands for a current
// library; with it, for an older one that lacks the hardware-I2C, re-gamma R1 and
// colour-temperature entries.
#include <windows.h>

#include "sim/adl/sim_adl.h"
#include "sim/lab/stand_in_env.h"

namespace {

// One SimAdl is shared by every export and built on the first call to any of them; C++ runs
// function-local static initialisation once, even when threads race. Complaints go to standard
// error.
SimAdl& Sim() {
  static SimAdl sim(ComplainToStderr);
  return sim;
}

}  // namespace

// extern "C" keeps each entry's name unmangled so callers can find it by its plain ADL name; each
// returns an adl::Status through the JX_ADL_CALL convention.
#define JX_ADL_EXPORT extern "C" __declspec(dllexport) adl::Status JX_ADL_CALL

// connected only goes into the trace line; the callback is kept for later entries that hand back
// arrays they allocate, such as display infos and display maps.
JX_ADL_EXPORT ADL_Main_Control_Create(adl::MallocCallback callback, int32_t connected) {
  return Sim().Create(StandInLabPath(), callback, connected);
}

// Destroy only clears the created flag, so later entries answer kNotInitialized; the adapters
// built by the last create stay until the next create rebuilds them.
JX_ADL_EXPORT ADL_Main_Control_Destroy() { return Sim().Destroy(); }

JX_ADL_EXPORT ADL_Adapter_NumberOfAdapters_Get(int32_t* count) {
  return Sim().NumberOfAdapters(count);
}

// size is the byte size of the caller's array, not a record count; only as many whole records as
// fit are filled.
JX_ADL_EXPORT ADL_Adapter_AdapterInfo_Get(adl::AdapterInfo* infos, int32_t size) {
  return Sim().AdapterInfos(infos, size);
}

JX_ADL_EXPORT ADL_Display_DisplayInfo_Get(int32_t adapter, int32_t* count, adl::DisplayInfo** infos,
                                          int32_t forceDetect) {
  return Sim().DisplayInfos(adapter, count, infos, forceDetect);
}

JX_ADL_EXPORT ADL_Display_EdidData_Get(int32_t adapter, int32_t display,
                                       adl::EdidRequest* request) {
  return Sim().EdidData(adapter, display, request);
}

JX_ADL_EXPORT ADL_Adapter_Primary_Get(int32_t* adapter) { return Sim().AdapterPrimary(adapter); }

JX_ADL_EXPORT ADL_Display_Gamut_Caps(int32_t adapter, int32_t display, int32_t reference,
                                     adl::GamutCaps* caps) {
  return Sim().GamutCaps(adapter, display, reference, caps);
}

JX_ADL_EXPORT ADL_Display_Gamut_Get(int32_t adapter, int32_t display, int32_t reference,
                                    adl::GamutData* data) {
  return Sim().GamutGet(adapter, display, reference, data);
}

JX_ADL_EXPORT ADL_Display_Gamut_Set(int32_t adapter, int32_t display, int32_t reference,
                                    const adl::GamutData* data) {
  return Sim().GamutSet(adapter, display, reference, data);
}

JX_ADL_EXPORT ADL_Display_Regamma_Get(int32_t adapter, int32_t display, adl::Regamma* regamma) {
  return Sim().RegammaGet(adapter, display, regamma);
}

JX_ADL_EXPORT ADL_Display_Regamma_Set(int32_t adapter, int32_t display, adl::Regamma* regamma) {
  return Sim().RegammaSet(adapter, display, regamma);
}

JX_ADL_EXPORT ADL_Display_DisplayMapConfig_Get(int32_t adapter, int32_t* mapCount,
                                               adl::DisplayMap** maps, int32_t* targetCount,
                                               adl::DisplayTarget** targets, int32_t options) {
  return Sim().DisplayMapConfigGet(adapter, mapCount, maps, targetCount, targets, options);
}

JX_ADL_EXPORT ADL_Display_DisplayMapConfig_Set(int32_t adapter, int32_t mapCount,
                                               adl::DisplayMap* maps, int32_t targetCount,
                                               adl::DisplayTarget* targets) {
  return Sim().DisplayMapConfigSet(adapter, mapCount, maps, targetCount, targets);
}

// A write when receiveSize is null or *receiveSize is zero; otherwise a read of that many bytes
// into receive.
JX_ADL_EXPORT ADL_Display_DDCBlockAccess_Get(int32_t adapter, int32_t display, int32_t option,
                                             int32_t command, int32_t sendSize, char* send,
                                             int32_t* receiveSize, char* receive) {
  return Sim().DdcBlockAccess(adapter, display, option, command, sendSize, send, receiveSize,
                              receive);
}

#if !defined(JX_ADL_PARTIAL_LIBRARY)
// These five are compiled only without JX_ADL_PARTIAL_LIBRARY; the matching SimAdl methods exist
// in both builds but have no export in the partial one.
JX_ADL_EXPORT ADL_Display_WriteAndReadI2CLargePayload(int32_t adapter,
                                                      adl::I2cLargePayload* payload) {
  return Sim().LargePayload(adapter, payload);
}

JX_ADL_EXPORT ADL_Display_RegammaR1_Get(int32_t adapter, int32_t display, adl::RegammaR1* regamma) {
  return Sim().RegammaR1Get(adapter, display, regamma);
}

JX_ADL_EXPORT ADL_Display_RegammaR1_Set(int32_t adapter, int32_t display, adl::RegammaR1* regamma) {
  return Sim().RegammaR1Set(adapter, display, regamma);
}

JX_ADL_EXPORT ADL_Display_ColorTemperatureSource_Get(int32_t adapter, int32_t display,
                                                     int32_t* source) {
  return Sim().ColorTemperatureSourceGet(adapter, display, source);
}

JX_ADL_EXPORT ADL_Display_ColorTemperatureSource_Set(int32_t adapter, int32_t display,
                                                     int32_t source) {
  return Sim().ColorTemperatureSourceSet(adapter, display, source);
}
#endif
