// CAMDNODDCDriver's re-gamma operations: a display's ramp through ADL's re-gamma record and
// through its R1 form.
#include <cstring>

#include "backends/amd/amd_noddc_driver.h"

// The feature word is set to the ramp form before the read. sizeof(regamma.ramp) bytes are copied
// out, so `ramp` must hold that many, and on any failure it is left as it was.
bool CAMDNODDCDriver::GetDisplayReGamma(CDisplay* display, uint8_t* ramp) {
  CScopedLock lock(this);
  const char* where = "CAMDNODDCDriver::GetDisplayReGamma";
  AMDPortInfo port;
  if (ramp == nullptr || !ReadPortInfo(display, &port, where)) return false;
  auto get = Adl<adl::RegammaGetFunction>(adl::kDisplayRegammaGet);
  if (get == nullptr) return false;
  adl::Regamma regamma{};
  regamma.feature = adl::kRegammaUseRamp;
  const adl::Status status = get(port.adapterIndex, port.displayIndex, &regamma);
  if (status != adl::kOk) {
    LogRefusal(where, port, status);
    return false;
  }
  std::memcpy(ramp, regamma.ramp, sizeof(regamma.ramp));
  return true;
}

bool CAMDNODDCDriver::SetDisplayReGamma(CDisplay* display, const uint8_t* ramp) {
  CScopedLock lock(this);
  const char* where = "CAMDNODDCDriver::SetDisplayReGamma";
  AMDPortInfo port;
  if (ramp == nullptr || !ReadPortInfo(display, &port, where)) return false;
  auto set = Adl<adl::RegammaSetFunction>(adl::kDisplayRegammaSet);
  if (set == nullptr) return false;
  // Every field except the feature word and the ramp is zero in the record sent.
  adl::Regamma regamma{};
  regamma.feature = adl::kRegammaUseRamp;
  std::memcpy(regamma.ramp, ramp, sizeof(regamma.ramp));
  const adl::Status status = set(port.adapterIndex, port.displayIndex, &regamma);
  if (status != adl::kOk) {
    LogRefusal(where, port, status);
    return false;
  }
  return true;
}

int CAMDNODDCDriver::GetDisplayReGammaR1(CDisplay* display, uint8_t* buffer, int* length) {
  CScopedLock lock(this);
  const char* where = "CAMDNODDCDriver::GetDisplayReGammaR1";
  AMDPortInfo port;
  // *length is only checked against kRampSize and is never updated. Only the ramp part of the R1
  // record is delivered.
  if (buffer == nullptr || length == nullptr || *length < kRampSize ||
      !ReadPortInfo(display, &port, where))
    return 0;
  auto get = Adl<adl::RegammaR1GetFunction>(adl::kDisplayRegammaR1Get);
  if (get == nullptr) return 0;
  adl::RegammaR1 regamma{};
  regamma.feature = adl::kRegammaUseRamp;
  const adl::Status status = get(port.adapterIndex, port.displayIndex, &regamma);
  if (status != adl::kOk) {
    LogRefusal(where, port, status);
    return 0;
  }
  std::memcpy(buffer, regamma.ramp, sizeof(regamma.ramp));
  return 1;
}

int CAMDNODDCDriver::SetDisplayReGammaR1(CDisplay* display, uint8_t* buffer, int* length) {
  CScopedLock lock(this);
  const char* where = "CAMDNODDCDriver::SetDisplayReGammaR1";
  AMDPortInfo port;
  if (buffer == nullptr || length == nullptr || *length < kRegammaR1Size ||
      !ReadPortInfo(display, &port, where))
    return 0;
  auto set = Adl<adl::RegammaR1SetFunction>(adl::kDisplayRegammaR1Set);
  if (set == nullptr) return 0;
  // The caller's whole R1 record is copied and then its feature word is replaced, so any feature
  // the caller set is ignored. The caller's buffer is not modified.
  adl::RegammaR1 regamma;
  std::memcpy(&regamma, buffer, sizeof(regamma));
  regamma.feature = adl::kRegammaUseRamp;
  const adl::Status status = set(port.adapterIndex, port.displayIndex, &regamma);
  if (status != adl::kOk) {
    LogRefusal(where, port, status);
    return 0;
  }
  return 1;
}
