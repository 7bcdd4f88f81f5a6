/*
 * Reads and writes a display's colour space conversion (gamut) record and writes its gamma ramp,
 * all through the driver's `cui_` interface. Each public method first needs a non-null `cui_` and
 * the display's port from `ReadPortInfo`. It then builds a record keyed by `port.monitorId` and
 * passes the driver call through `CheckCui`. S_OK becomes 1; any other result, or a caught
 * `CuiComError`, becomes 0. Failed gamut calls also log the record's flag fields.
 */
#include <algorithm>
#include <cstring>

#include "backends/intel/color/intel_csc_record.h"
#include "backends/intel/intel_cui.h"
#include "backends/intel/intel_noddc_driver.h"
#include "sdk/gamma_ramp_record.h"
#include "sdk/sdk_log.h"

namespace {

// Logged after a failed set, so the fields sent to the driver can be compared with what it
// refused.
void LogSetRecord(const igfx::CscRecord& r) {
  SdkPrint("bEnable=%d, ulReserved=%d, CSCmatrix.flag=%d, data.dwFlag=%d ",
           static_cast<int>(r.bEnable), static_cast<int>(r.ulReserved),
           static_cast<int>(r.matrixFlag), static_cast<int>(r.dwFlag));
}

void LogReadRecord(const igfx::CscRecord& r) {
  SdkPrint(
      "Failed Reading LFP CSC data: data.bEnable=%d data.dwFlag %d data.ulReserved %d "
      "data.dwIsSupported %d",
      static_cast<int>(r.bEnable), static_cast<int>(r.dwFlag), static_cast<int>(r.ulReserved),
      static_cast<int>(r.dwIsSupported));
}

}  // namespace

// The display owner is this same object, viewed through its `CIntelEnumDriver` base.
CIntelNODDCDriver::CIntelNODDCDriver() {
  SetApiName("INTEL NODDC API");
  SetDisplayOwner(static_cast<CIntelEnumDriver*>(this));
}

CIntelNODDCDriver::~CIntelNODDCDriver() = default;

// Sends the whole record under the CSC block GUID; the caller fills `monitorId` and the matrices
// beforehand.
HRESULT CIntelNODDCDriver::WriteCsc(igfx::CscRecord* record, ULONG* error) {
  return CheckCui(cui_->WriteBlock(&igfx::kCscBlockGuid, sizeof(*record), record, error), cui_);
}

// Returns 1 on success and 0 otherwise; `length` is only checked, never stored, and the copy into
// `block` keeps the caller's buffer out of `SetRecordOf`.
int CIntelNODDCDriver::SetDisplayGamut(CDisplay* display, uint8_t* record, int length) {
  if (cui_ == nullptr) return 0;
  IntelPortInfo port;
  if (!ReadPortInfo(display, &port, "IntelDriver::SetDisplayGamut")) return 0;
  if (record == nullptr || length < kBlockSize) {
    SdkPrint("[IntelDriver::SetDisplayGamut] the gamut block holds %d bytes, not %d.\n", length,
             kBlockSize);
    return 0;
  }
  uint8_t block[intel_color::kBlockSize];
  std::memcpy(block, record, sizeof(block));
  igfx::CscRecord csc = intel_color::SetRecordOf(block, port.monitorId);
  ULONG error = 0;
  try {
    // A result other than S_OK that does not throw falls through to the record log below and
    // returns 0.
    if (WriteCsc(&csc, &error) == S_OK) return 1;
  } catch (const CuiComError&) {
    SdkPrint("[IntelDriver::SetDisplayGamut] failed to set gamut data, error %d.\n",
             static_cast<int>(error));
  }
  LogSetRecord(csc);
  return 0;
}

// `*length` must be at least `kMatrixSize` on entry and is not updated; on success only the
// record's second matrix reaches the caller.
int CIntelNODDCDriver::GetDisplayGamut(CDisplay* display, uint8_t* record, int* length) {
  if (cui_ == nullptr) return 0;
  IntelPortInfo port;
  if (!ReadPortInfo(display, &port, "IntelDriver::GetDisplayGamut")) return 0;
  if (record == nullptr || length == nullptr || *length < kMatrixSize) {
    SdkPrint("[IntelDriver::GetDisplayGamut] the buffer is shorter than %d bytes.\n", kMatrixSize);
    return 0;
  }
  igfx::CscRecord csc{};
  // The read request names its monitor in `ulReserved`; every other field starts zeroed.
  csc.ulReserved = port.monitorId;
  ULONG error = 0;
  try {
    const HRESULT hr =
        CheckCui(cui_->ReadBlock(&igfx::kCscBlockGuid, sizeof(csc), &csc, &error), cui_);
    // Success needs both S_OK and a zero driver error code; either failing leads to the log and 0.
    if (hr == S_OK && error == 0) {
      std::memcpy(record, csc.secondMatrix, sizeof(csc.secondMatrix));
      return 1;
    }
  } catch (const CuiComError&) {
    SdkPrint("[IntelDriver::GetDisplayGamut] failed to get gamut data, error %d.\n",
             static_cast<int>(error));
  }
  LogReadRecord(csc);
  return 0;
}

// `enable` is passed to `ResetRecordOf` reinterpreted as unsigned. Failures here are not logged.
int CIntelNODDCDriver::ResetDisplayGamut(CDisplay* display, int enable) {
  if (cui_ == nullptr) return 0;
  IntelPortInfo port;
  if (!ReadPortInfo(display, &port, "IntelDriver::ResetDisplayGamut")) return 0;
  igfx::CscRecord csc = intel_color::ResetRecordOf(static_cast<uint32_t>(enable), port.monitorId);
  ULONG error = 0;
  try {
    return WriteCsc(&csc, &error) == S_OK ? 1 : 0;
  } catch (const CuiComError&) {
    return 0;
  }
}

// The ramp string is copied over a zeroed record and cut at the record's size; a shorter string
// leaves the rest zero (a 100-byte string fills only the first 100 bytes). Only the 1536-byte
// `record.ramp` is sent. A non-throwing result from `CheckCui` still gives 1.
int CIntelNODDCDriver::SetGammaRamp(CDisplay* display, std::string* ramp) {
  if (cui_ == nullptr || ramp == nullptr) return 0;
  IntelPortInfo port;
  if (!ReadPortInfo(display, &port, "CIntelNODDCDriver::SetGammaRamp")) return 0;
  GammaRampRecord record{};
  std::memcpy(&record, ramp->data(), std::min(ramp->size(), sizeof(record)));
  static_assert(sizeof(record.ramp) == igfx::kGammaRampBytes, "the ramp is 1536 bytes");
  ULONG error = 0;
  try {
    CheckCui(cui_->SetGammaRamp(port.monitorId, sizeof(record.ramp), record.ramp, &error), cui_);
  } catch (const CuiComError&) {
    SdkPrint("[CIntelNODDCDriver::SetGammaRamp] SetGammaRamp Failed with error %d.\n",
             static_cast<int>(error));
    return 0;
  }
  return 1;
}
