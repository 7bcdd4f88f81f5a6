// CIntelDisplay's colour operations: the Intel colour engine, its corrections sent as the
// driver's conversion matrices through the back-end, and gamma ramps resampled through splines
// and loaded by the driver.
#include <algorithm>
#include <cstring>
#include <vector>

#include "backends/gpu_display_ops.h"
#include "backends/intel/color/intel_csc_record.h"
#include "backends/intel/color/intel_ramp_resample.h"
#include "backends/intel/intel_display.h"
#include "backends/intel/intel_noddc_driver.h"
#include "colorengine/vendor/intel_color_math_display.h"
#include "colorengine/vendor/records/vendor_gamut_record.h"
#include "sdk/gamma_ramp_record.h"
#include "sdk/sdk_log.h"

namespace {

// The conversion block's length as the int that the memcpy calls and SetDisplayGamut take; it is
// the same span as the vendor record's block from intel_color::kBlockOffset.
constexpr int kBlockSize = static_cast<int>(intel_color::kBlockSize);
// Mode 1 (ramp only) needs no constant, because AppliesGamut is false for it and so only the ramp
// steps run.
constexpr int kColorModeBoth = 0;
constexpr int kColorModeGamut = 2;

bool AppliesGamut(int mode) { return mode == kColorModeBoth || mode == kColorModeGamut; }

// Builds a linear ramp in every channel: entry i holds 257 * i, so entry 255 holds 65535.
GammaRampRecord IdentityRamp() {
  GammaRampRecord record{};
  for (auto& channel : record.ramp) {
    for (size_t i = 0; i < GammaRampRecord::kEntries; ++i)
      channel[i] = static_cast<uint16_t>(257 * i);
  }
  return record;
}

}  // namespace

// The cast gives null for a back-end that is not a CIntelNODDCDriver, and the gamut and
// colour-block calls below then return 0.
CIntelNODDCDriver* CIntelDisplay::ColorDriver() {
  return dynamic_cast<CIntelNODDCDriver*>(GetDriver());
}

// The mode is stored before the engine starts, because SetColorSpace and ResetColor read it later
// to choose between matrix-and-ramp and ramp only.
int CIntelDisplay::InitColorMath(int colorMode) {
  ColorMode() = colorMode;
  return StartColorEngine<IntelColorMathDisplay>(this, &ColorEngine(), colorMode, DeviceName());
}

int CIntelDisplay::ReinitColorMath(int colorMode) { return InitColorMath(colorMode); }

// The correction goes row-major into both matrices; the named ramp follows in every mode. 1
// only when every write made succeeded: the matrices as the back-end reports them, the ramp as
// the engine does.
int CIntelDisplay::SetColorSpace(const char* name) {
  ColorMathDisplay* engine = ColorEngine().get();
  if (engine == nullptr || name == nullptr) return 0;
  // The current name becomes the previous one and the new name is recorded before any write, so
  // both names change even when the writes below fail.
  PreviousColorSpace() = CurrentColorSpace();
  CurrentColorSpace() = name;
  bool written = true;
  if (AppliesGamut(ColorMode())) {
    engine->SelectColorSpace(name);
    // The engine writes the correction through the pointer it is handed; the zeroed array is what
    // the record carries if the engine writes nothing.
    double correction[igfx::CscRecord::kMatrixValues] = {};
    void* buffer = correction;
    engine->GetGamutAndWhitePoint(&buffer);
    VendorGamutRecord record = intel_color::GamutRecordOf(correction);
    written = SetDisplayGamutAndWhitePoint(&record) != 0;
  }
  // The ramp is applied in every mode, and its failure alone is enough to make the result 0.
  if (engine->ApplyGammaRamp(name) == 0) written = false;
  return written ? 1 : 0;
}

int CIntelDisplay::RestoreGammaRamp() {
  return ColorEngine() ? ColorEngine()->RestoreGammaRamp() : 0;
}

int CIntelDisplay::GetDisplayGamut(uint8_t* buffer, int* length) {
  CIntelNODDCDriver* driver = ColorDriver();
  // If the buffer, the length or the colour back-end is missing, or the length is negative, the
  // call returns 0 and the caller's buffer and *length are left untouched.
  if (buffer == nullptr || length == nullptr || *length < 0 || driver == nullptr) return 0;
  // The work area starts as the caller's bytes, and the driver is told its full size; only n bytes
  // go back. For example, *length 36 copies 36 bytes in and out, and *length becomes 36.
  const size_t n = std::min(static_cast<size_t>(*length), kScratchSize);
  std::vector<uint8_t> work(kScratchSize, 0);
  std::memcpy(work.data(), buffer, n);
  int size = static_cast<int>(work.size());
  // On a failed read the caller's buffer keeps its bytes and *length keeps its value.
  if (!driver->GetDisplayGamut(this, work.data(), &size)) return 0;
  std::memcpy(buffer, work.data(), n);
  *length = static_cast<int>(n);
  return 1;
}

int CIntelDisplay::SetDisplayGamut(uint8_t* buffer, int length) {
  CIntelNODDCDriver* driver = ColorDriver();
  if (buffer == nullptr || driver == nullptr) return 0;
  // Any nonzero result from the driver becomes 1.
  return driver->SetDisplayGamut(this, buffer, length) != 0 ? 1 : 0;
}

int CIntelDisplay::GetColorDataBlock(uint8_t* buffer, int length) {
  CIntelNODDCDriver* driver = ColorDriver();
  if (buffer == nullptr || length < 0 || driver == nullptr) return 0;
  // Only the first min(length, 20000) bytes go in and out. For example, length 30000 moves 20000
  // bytes, and the caller's bytes beyond that are not touched.
  const size_t a = std::min(static_cast<size_t>(length), kColorDataBlockArea);
  std::vector<uint8_t> work(kColorDataBlockArea, 0);
  std::memcpy(work.data(), buffer, a);
  if (!driver->GetColorDataBlock(this, work.data(), work.size())) return 0;
  std::memcpy(buffer, work.data(), a);
  return 1;
}

int CIntelDisplay::SetColorDataBlock(uint8_t*, int) {
  CIntelNODDCDriver* driver = ColorDriver();
  // The caller's buffer and length are not passed on; the back-end's own result is returned.
  return driver != nullptr ? driver->SetColorDataBlock(this) : 0;
}

int CIntelDisplay::SetDisplayGamutAndWhitePoint(VendorGamutRecord* record) {
  if (record == nullptr) return 0;
  // The scratch area is zeroed before the block is copied in, so the bytes after kBlockSize are
  // zeros when it is sent.
  Scratch().fill(0);
  std::memcpy(Scratch().data(), record->bytes + intel_color::kBlockOffset, kBlockSize);
  return SetDisplayGamut(Scratch().data(), kBlockSize);
}

int CIntelDisplay::GetDisplayGamutAndWhitePoint(VendorGamutRecord* record) {
  if (record == nullptr) return 0;
  Scratch().fill(0);
  int length = kBlockSize;
  // If this read fails, nothing is copied back into the zeroed scratch area, so the record's block
  // is overwritten with zeros and the 0 result is returned.
  const int result = GetDisplayGamut(Scratch().data(), &length);
  SDK_LOG(3, "GetDisplayGamutAndWhitePoint - bRet: %d", result);
  std::memcpy(record->bytes + intel_color::kBlockOffset, Scratch().data(), kBlockSize);
  SDK_LOG(3, "GetDisplayGamutAndWhitePoint - COMPLETE");
  return result;
}

// Returns 0 without resampling when the display has no back-end.
int CIntelDisplay::SendRamp(const GammaRampRecord& record) {
  if (GetDriver() == nullptr) return 0;
  GammaRampRecord resampled{};
  // The resampled record goes to the driver as a byte string the size of the whole record.
  intel_color::ResampleRampThroughSplines(record, &resampled);
  std::string bytes(reinterpret_cast<const char*>(&resampled), sizeof(resampled));
  return GetDriver()->SetGammaRamp(this, &bytes);
}

int CIntelDisplay::SetGammaRamp(const GammaRampRecord* record, int) {
  // The driver's result is dropped; callers that need it use SendRamp.
  if (record != nullptr) SendRamp(*record);
  return 0;
}

// 1 only when every write made succeeded: the identity matrices and ramp as the back-end
// reports them, the engine's default ramp as the engine does.
int CIntelDisplay::ResetColor() {
  bool written = true;
  if (AppliesGamut(ColorMode())) {
    // The identity matrix is written in row-major order, the same order SetColorSpace uses for a
    // correction.
    const double identity[igfx::CscRecord::kMatrixValues] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    VendorGamutRecord record = intel_color::GamutRecordOf(identity);
    if (SetDisplayGamutAndWhitePoint(&record) == 0) written = false;
    if (SendRamp(IdentityRamp()) == 0) written = false;
  }
  // A display with no engine does not count as a failure here; only an engine whose restore
  // returns 0 does.
  if (ColorEngine() && ColorEngine()->RestoreGammaRamp() == 0) written = false;
  return written ? 1 : 0;
}

int CIntelDisplay::ApplyDisplayPrimaries(const double* matrix, int) {
  ColorMathDisplay* engine = ColorEngine().get();
  if (engine == nullptr || matrix == nullptr) return 0;
  ColorMatrix m;
  // Copies exactly m.size() doubles from the caller's pointer, so the pointer must reach that many
  // values.
  std::copy(matrix, matrix + m.size(), m.begin());
  VendorGamutRecord record{};
  // The engine refuses only a matrix that a float record cannot carry; the record it leaves
  // then would reset the display's correction, so nothing is sent.
  if (engine->FillVendorGamut(&m, &record) == 0) {
    SdkPrint(
        "[CIntelDisplay::ApplyDisplayPrimaries] the matrix has a value that is not a finite "
        "float; nothing is sent\n");
    return 0;
  }
  return SetDisplayGamutAndWhitePoint(&record);
}

// Returns 1 once an engine exists; the engine's own answer to the selection is not checked.
int CIntelDisplay::SelectColorSpace(std::string name) {
  if (!ColorEngine()) return 0;
  ColorEngine()->SelectColorSpace(name);
  return 1;
}
