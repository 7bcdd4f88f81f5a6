// CAMDDisplay's colour and view operations: the AMD colour engine, the colour space's gamut and
// white point and the engine's primaries sent as ADL's gamut through the back-end, and the
// back-end's clone state.
#include <algorithm>
#include <cstring>

#include "backends/amd/amd_display.h"
#include "backends/amd/amd_noddc_driver.h"
#include "backends/amd/color/amd_gamut_record.h"
#include "backends/gpu_display_ops.h"
#include "colorengine/vendor/ati_color_math_display.h"
#include "colorengine/vendor/records/vendor_gamut_record.h"
#include "sdk/display_info_codes.h"
#include "sdk/sdk_log.h"

namespace {

// The AMDGamutRecord size, the length every gamut call here sends and the *length a successful
// GetDisplayGamut reports.
constexpr int kRecordSize = static_cast<int>(sizeof(AMDGamutRecord));
constexpr int kColorModeBoth = 0;
constexpr int kColorModeRamp = 1;
constexpr int kColorModeGamut = 2;
constexpr int kPrimaryValues = 12;
// Indexed by the chromaticity kind 0 to 3 that ReadEdidChromaticities passes to the engine with
// each text.
constexpr uint32_t kChromaticityCodes[4] = {
    display_info::kRedChromaticity, display_info::kGreenChromaticity,
    display_info::kBlueChromaticity, display_info::kWhitePoint};

bool AppliesGamut(int mode) { return mode == kColorModeBoth || mode == kColorModeGamut; }
bool AppliesRamp(int mode) { return mode == kColorModeBoth || mode == kColorModeRamp; }

// The engine refuses a matrix that its record cannot carry and a source that gives no gamut
// with the same 0: the matrix is tested again to name the cause.
void LogRefusedPrimaries(const ColorMatrix& m, int source) {
  if (!FitsVendorRecord(m)) {
    SdkPrint(
        "[CAMDDisplay::ApplyDisplayPrimaries] the matrix has a value that is not a finite float; "
        "nothing is sent\n");
    return;
  }
  SdkPrint(
      "[CAMDDisplay::ApplyDisplayPrimaries] colour-temperature source %d gives no gamut (none "
      "named, or no native primaries read); nothing is sent\n",
      source);
}

}  // namespace

// Null when the display's driver is not a CAMDNODDCDriver, which makes the raw gamut operations
// give 0.
CAMDNODDCDriver* CAMDDisplay::ColorDriver() { return dynamic_cast<CAMDNODDCDriver*>(GetDriver()); }

int CAMDDisplay::SetViewClone(uint8_t* buffer, int length) {
  return ForwardSetViewClone(this, buffer, length);
}

int CAMDDisplay::GetViewClone(uint8_t* buffer, int length) {
  return ForwardGetViewClone(this, buffer, length);
}

int CAMDDisplay::InitColorMath(int colorMode) {
  // The mode is stored before the engine starts, so SetColorSpace and ResetColor read it even when
  // starting fails.
  ColorMode() = colorMode;
  return StartColorEngine<ATIColorMathDisplay>(this, &ColorEngine(), colorMode, DeviceName());
}

int CAMDDisplay::ReinitColorMath(int colorMode) { return InitColorMath(colorMode); }

int CAMDDisplay::SetColorSpace(const char* name) {
  ColorMathDisplay* engine = ColorEngine().get();
  if (engine == nullptr || name == nullptr) return 0;
  // The previous name is saved even when no step runs; for a mode other than 0, 1 or 2 the result
  // is 0 and the current name stays as it was.
  PreviousColorSpace() = CurrentColorSpace();
  const int mode = ColorMode();
  // 1 once a step ran, 0 as soon as a write of a step reports failure.
  bool ran = false;
  bool written = true;
  if (AppliesGamut(mode)) {
    engine->SelectColorSpace(name);
    // The engine fills these eight floats through a pointer to the buffer pointer, and
    // ColorSpaceGamut builds the vendor record from them.
    float xy[8] = {};
    void* buffer = xy;
    engine->GetGamutAndWhitePoint(&buffer);
    VendorGamutRecord record = ColorSpaceGamut(xy);
    // The write is made before `written` is tested, so in mode 0 a refused gamut still lets the
    // ramp step run.
    written = SetDisplayGamutAndWhitePoint(&record) != 0 && written;
    CurrentColorSpace() = name;
    ran = true;
  }
  if (AppliesRamp(mode)) {
    written = engine->ApplyGammaRamp(name) != 0 && written;
    CurrentColorSpace() = name;
    ran = true;
  }
  return ran && written ? 1 : 0;
}

int CAMDDisplay::RestoreGammaRamp() {
  return ColorEngine() ? ColorEngine()->RestoreGammaRamp() : 0;
}

int CAMDDisplay::GetDisplayGamut(uint8_t* buffer, int* length) {
  CAMDNODDCDriver* driver = ColorDriver();
  if (buffer == nullptr || length == nullptr || *length < 0 || driver == nullptr) return 0;
  AMDGamutRecord record{};
  // The request comes from at most kRecordSize bytes of the caller's buffer, the rest left zero;
  // on success a whole record is copied back, so the buffer must then hold at least kRecordSize
  // bytes.
  std::memcpy(&record, buffer, std::min(*length, kRecordSize));
  int size = *length;
  if (!driver->GetDisplayGamut(this, reinterpret_cast<uint8_t*>(&record), &size)) return 0;
  std::memcpy(buffer, &record, sizeof(record));
  *length = kRecordSize;
  return 1;
}

int CAMDDisplay::SetDisplayGamut(uint8_t* buffer, int length) {
  CAMDNODDCDriver* driver = ColorDriver();
  if (buffer == nullptr || driver == nullptr) return 0;
  return driver->SetDisplayGamut(this, buffer, length) != 0 ? 1 : 0;
}

int CAMDDisplay::SetDisplayGamutAndWhitePoint(VendorGamutRecord* record) {
  if (record == nullptr) return 0;
  Scratch().fill(0);
  const AMDGamutRecord gamut = AmdGamutOf(*record);
  std::memcpy(Scratch().data(), &gamut, sizeof(gamut));
  return SetDisplayGamut(Scratch().data(), kRecordSize);
}

int CAMDDisplay::GetDisplayGamutAndWhitePoint(VendorGamutRecord* record) {
  if (record == nullptr) return 0;
  Scratch().fill(0);
  SDK_LOG(5, "ATI: GetDisplayGamutAndWhitePoint - START.");
  AMDGamutRecord gamut{};
  // Only the request's gamut reference is kept; every other field reaches the driver as zero.
  gamut.gamutReference = AmdGamutOf(*record).gamutReference;
  std::memcpy(Scratch().data(), &gamut, sizeof(gamut));
  int length = kRecordSize;
  const int result = GetDisplayGamut(Scratch().data(), &length);
  SDK_LOG(3, "ATI:GetDisplayGamutAndWhitePoint - bRet: %d", result);
  if (result != 0) {
    std::memcpy(&gamut, Scratch().data(), sizeof(gamut));
    // On failure the caller's record is left untouched.
    PutAmdGamut(gamut, record);
  }
  SDK_LOG(5, "ATI:GetDisplayGamutAndWhitePoint - COMPLETE");
  return result;
}

int CAMDDisplay::ApplyDisplayPrimaries(const double* matrix, int) {
  ColorMathDisplay* engine = ColorEngine().get();
  if (engine == nullptr || matrix == nullptr) return 0;
  // The source is read back from the back-end and handed to the engine before FillVendorGamut,
  // which builds its gamut from that source.
  GetColorTemperatureSource(kColorTemperatureSize, &ColorTemperatureSource());
  engine->SetColorTemperatureSource(ColorTemperatureSource());
  ColorMatrix m;
  std::copy(matrix, matrix + m.size(), m.begin());
  VendorGamutRecord record{};
  if (engine->FillVendorGamut(&m, &record) == 0) {
    LogRefusedPrimaries(m, ColorTemperatureSource());
    return 0;
  }
  return SetDisplayGamutAndWhitePoint(&record);
}

void CAMDDisplay::ReadEdidChromaticities() {
  ColorMathDisplay* engine = ColorEngine().get();
  for (int kind = 0; kind < 4; ++kind) {
    char text[kChromaticityTextSize] = {};
    int size = kChromaticityTextSize;
    if (!GetDisplayInfo(static_cast<int>(kChromaticityCodes[kind]), text, &size)) continue;
    // strnlen stops at the array's end, so a text filling all 20 bytes with no null still gives a
    // bounded string; empty texts and codes the display can't answer are skipped.
    const std::string chromaticity(text, strnlen(text, sizeof(text)));
    if (!chromaticity.empty()) engine->ParseChromaticity(kind, chromaticity);
  }
}

int CAMDDisplay::SetDisplayPrimaries(const double* primaries, int) {
  ColorMathDisplay* engine = ColorEngine().get();
  if (engine == nullptr || primaries == nullptr) return 0;
  float values[kPrimaryValues];
  // Each double is narrowed to float, and the 12 floats are laid over GamutXyY byte for byte; the
  // static_assert keeps the two sizes equal.
  for (int i = 0; i < kPrimaryValues; ++i) values[i] = static_cast<float>(primaries[i]);
  GamutXyY gamut;
  static_assert(sizeof(gamut) == sizeof(values), "the primaries are 12 floats");
  std::memcpy(&gamut, values, sizeof(gamut));
  engine->SetPrimaries(gamut);
  ReadEdidChromaticities();
  return 0;
}

int CAMDDisplay::ResetColor() {
  ColorMathDisplay* engine = ColorEngine().get();
  if (engine == nullptr) return 0;
  // The EDID's chromaticities are loaded into the engine again before any step runs.
  ReadEdidChromaticities();
  // Every step runs; the result is 1 only when each of them took.
  bool written = true;
  if (AppliesGamut(ColorMode())) {
    const ColorMatrix identity = IdentityColorMatrix();
    // In mode 1 this step is skipped and `written` stays true.
    written = ApplyDisplayPrimaries(identity.data(), 0) != 0;
  }
  written = engine->RestoreGammaRamp() != 0 && written;
  GammaRampRecord ramp{};
  for (auto& channel : ramp.ramp) {
    // Entry i becomes 257 * i, so 0 stays 0, 128 becomes 32896 and 255 becomes 65535: each 8-bit
    // index is spread over the 16-bit range.
    for (size_t i = 0; i < GammaRampRecord::kEntries; ++i)
      channel[i] = static_cast<uint16_t>(257 * i);
  }
  // The ramp is resampled, as SetDisplayReGammaR1 does with resample set; its result is folded in
  // after the other steps have run.
  written = SendRampR1(&ramp, true) && written;
  return written ? 1 : 0;
}

int CAMDDisplay::SelectColorSpace(std::string name) {
  // No engine gives 0; otherwise 1, whatever the engine did with the name.
  if (!ColorEngine()) return 0;
  ColorEngine()->SelectColorSpace(name);
  return 1;
}
