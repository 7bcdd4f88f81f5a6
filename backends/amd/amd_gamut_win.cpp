// CAMDNODDCDriver's gamut operations: the capabilities, the read and the write of a display's
// gamut and white point through ADL, as the 48-byte AMDGamutRecord.
#include <cstring>

#include "backends/amd/amd_noddc_driver.h"
#include "backends/amd/color/amd_gamut_record.h"

// `second` is the in/out length. It must be at least kGamutCapsSize before anything is read. On
// success it becomes kGamutCapsSize, and the capabilities record, whose first field is 0, is
// copied into `first`.
int CAMDNODDCDriver::GetDisplayGamutCaps(CDisplay* display, void* first, void* second) {
  CScopedLock lock(this);
  const char* where = "CAMDNODDCDriver::GetDisplayGamutCaps";
  auto* length = static_cast<int*>(second);
  AMDPortInfo port;
  // The length is checked before the port lookup, so a short buffer fails without a log line.
  if (first == nullptr || length == nullptr || *length < kGamutCapsSize ||
      !ReadPortInfo(display, &port, where))
    return 0;
  auto caps = Adl<adl::GamutCapsFunction>(adl::kDisplayGamutCaps);
  if (caps == nullptr) return 0;
  adl::GamutCaps answer{};
  const adl::Status status = caps(port.adapterIndex, port.displayIndex, 0, &answer);
  if (status != adl::kOk) {
    LogRefusal(where, port, status);
    return 0;
  }
  const AMDGamutCapsRecord record{0, answer.supportedGamutSpaces, answer.supportedWhitePoints};
  std::memcpy(first, &record, sizeof(record));
  *length = kGamutCapsSize;
  return 1;
}

int CAMDNODDCDriver::GetDisplayGamut(CDisplay* display, uint8_t* record, int* length) {
  CScopedLock lock(this);
  const char* where = "CAMDNODDCDriver::GetDisplayGamut";
  AMDPortInfo port;
  if (record == nullptr || length == nullptr || *length < kGamutRecordSize ||
      !ReadPortInfo(display, &port, where))
    return 0;
  auto get = Adl<adl::GamutGetFunction>(adl::kDisplayGamutGet);
  if (get == nullptr) return 0;
  // The caller's record is the request. Its data goes to ADL with the read feature bits added to
  // whatever mask the caller set. Only a successful answer is copied back, so a refusal leaves
  // both the record and *length untouched.
  AMDGamutRecord gamut;
  std::memcpy(&gamut, record, sizeof(gamut));
  gamut.data.featureMask |= kAmdGamutReadFeatures;
  const adl::Status status =
      get(port.adapterIndex, port.displayIndex, kAmdGamutReadReference, &gamut.data);
  if (status != adl::kOk) {
    LogRefusal(where, port, status);
    return 0;
  }
  gamut.gamutReference = kAmdGamutReadReference;
  std::memcpy(record, &gamut, sizeof(gamut));
  *length = kGamutRecordSize;
  return 1;
}

int CAMDNODDCDriver::SetDisplayGamut(CDisplay* display, uint8_t* record, int length) {
  CScopedLock lock(this);
  const char* where = "CAMDNODDCDriver::SetDisplayGamut";
  AMDPortInfo port;
  if (record == nullptr || length < kGamutRecordSize || !ReadPortInfo(display, &port, where))
    return 0;
  auto set = Adl<adl::GamutSetFunction>(adl::kDisplayGamutSet);
  if (set == nullptr) return 0;
  AMDGamutRecord gamut;
  std::memcpy(&gamut, record, sizeof(gamut));
  // The record's own reference is passed to ADL as given, unlike the read, which always uses
  // kAmdGamutReadReference.
  const adl::Status status =
      set(port.adapterIndex, port.displayIndex, gamut.gamutReference, &gamut.data);
  if (status != adl::kOk) {
    LogRefusal(where, port, status);
    return 0;
  }
  return 1;
}
