/*
 * Gives the default bodies of the back-end table. Every optional operation returns 0, so a
 * back-end overrides only what it supports, while the type, name and high-level flag come from
 * fields the back-end sets through the protected setters. ClearDisplays and AddDisplay hold the
 * back-end's lock and forward to the global display system. GetServiceDriver asks the registry for
 * the service back-end.
 */
#include "sdk/display_system.h"
#include "sdk/driver.h"
#include "sdk/driver_registry.h"
#include "sdk/sdk_log.h"

// Does nothing by default; a back-end that needs the display system overrides it.
void CDriver::SetDisplaySystem(CHVODisplaySystem*) {}

// Stays 0 until the back-end calls SetTypeId.
int CDriver::GetDriverType() { return typeId_; }

// Copies the API name, which is empty unless SetApiName ran, and returns 1; a null output gives 0
// with nothing written.
int CDriver::GetDriverName(std::string* name) {
  if (name == nullptr) return 0;
  *name = apiName_;
  return 1;
}

// Each default from here on returns 0 without touching its arguments, which is how callers see an
// unsupported operation.
int CDriver::SendCommand(CDisplay*, std::string*) { return 0; }
int CDriver::SendCommandNoCrc(CDisplay*, std::string*) { return 0; }
int CDriver::SendCommandRaw(CDisplay*, std::string*) { return 0; }
int CDriver::GetData(CDisplay*, std::string*) { return 0; }
int CDriver::GetDataRaw(CDisplay*, std::string*) { return 0; }
int CDriver::GetCapStringSize(CDisplay*, int*) { return 0; }
int CDriver::GetCapString(CDisplay*, std::string*) { return 0; }
int CDriver::Reserved1(int, int) { return 0; }
int CDriver::GetRange(CDisplay*, int, int*, int*, int*) { return 0; }
int CDriver::ProbeDdcCi(CDisplay*) { return 0; }
int CDriver::SetDisplayValue(CDisplay*, int, int) { return 0; }
int CDriver::GetDisplayValue(CDisplay*, int*, int) { return 0; }
int CDriver::SetDriverFlag(int) { return 0; }
int CDriver::SetPortOption1(CDisplay*, int) { return 0; }
int CDriver::SetPortOption2(CDisplay*, int) { return 0; }
int CDriver::UseHWI2C() { return 0; }
int CDriver::Reserved2(int) { return 0; }
int CDriver::ReadHWI2C(CDisplay*, uint8_t*, int*, int) { return 0; }
int CDriver::WriteHWI2C(CDisplay*, uint8_t*, int*, int, int) { return 0; }
int CDriver::QueryOption() { return 0; }
int CDriver::Reserved3() { return 0; }
int CDriver::GetViewClone(CDisplay*, std::string*) { return 0; }
int CDriver::SetViewClone(CDisplay*, std::string*) { return 0; }
int CDriver::GetDisplayGamutCaps(CDisplay*, void*, void*) { return 0; }
int CDriver::GetDisplayGamut(CDisplay*, uint8_t*, int*) { return 0; }
int CDriver::SetDisplayGamut(CDisplay*, uint8_t*, int) { return 0; }
int CDriver::Reserved4(int, int, int) { return 0; }
int CDriver::Reserved5(int, int, int) { return 0; }
int CDriver::Reserved6(int, int, int) { return 0; }
int CDriver::Reserved7(int, int, int) { return 0; }
int CDriver::GetDisplayReGammaR1(CDisplay*, uint8_t*, int*) { return 0; }
int CDriver::SetDisplayReGammaR1(CDisplay*, uint8_t*, int*) { return 0; }
int CDriver::Reserved8(int, int, int) { return 0; }
int CDriver::Reserved9(int, int, int) { return 0; }
int CDriver::Reserved10(int, int, int) { return 0; }
int CDriver::Reserved11(int, int) { return 0; }
int CDriver::Reserved12(int, int) { return 0; }
int CDriver::BuildIdentityLut3D() { return 0; }
int CDriver::GetColorTemperatureSource(CDisplay*, int, int*) { return 0; }
int CDriver::SetColorTemperatureSource(CDisplay*, int, int*) { return 0; }
int CDriver::SetGammaRamp(CDisplay*, std::string*) { return 0; }
int CDriver::ResetDisplayGamut(CDisplay*, int) { return 0; }
int CDriver::SetDisplayGamutWithLut(CDisplay*, std::string*) { return 0; }

// The lock is taken before the null check, so both outcomes run under the back-end's lock; with no
// display system it logs and returns 0.
int CDriver::ClearDisplays() {
  CScopedLock lock(this);
  if (g_displaySystem == nullptr) {
    SdkPrint("[CDriver::ClearDisplays] no display system\n");
    return 0;
  }
  g_displaySystem->ClearDisplayMap();
  return 1;
}

int CDriver::AddDisplay(int portNo, const std::shared_ptr<HVOSDK::IDisplay>& display) {
  CScopedLock lock(this);
  if (g_displaySystem == nullptr) {
    SdkPrint("[CDriver::AddDisplay] no display system\n");
    return 0;
  }
  // A null display is logged with its port in hex, for example "no display for port 0x11", and is
  // not inserted into the map.
  if (display == nullptr) {
    SdkPrint("[CDriver::AddDisplay] no display for port 0x%x\n", static_cast<unsigned>(portNo));
    return 0;
  }
  g_displaySystem->InsertDisplay(portNo, display);
  return 1;
}

// Returns the value SetHighLevelOnly stored, 0 unless a back-end set it.
int CDriver::IsHighLevelApiOnly() { return highLevelOnly_; }
int CDriver::MatchServiceDisplay(CDisplay*) { return 0; }
// Null until a service back-end is registered.
CDriver* CDriver::GetServiceDriver() { return ServiceDriverInstance(); }
int CDriver::QueryDisplayOption(CDisplay*) { return 0; }
