// CNVDisplay's colour and view operations: the NVIDIA colour engine's corrections turned into
// NVIDIA's colour-space-conversion record, GDI ramps into the 1024-point tables that travel
// with it, and the back-end's clone state.
#include <algorithm>
#include <cstring>
#include <memory>

#include "backends/gpu_display_ops.h"
#include "backends/nvidia/color/nv_color_message.h"
#include "backends/nvidia/color/nv_color_writes.h"
#include "backends/nvidia/nv_display.h"
#include "backends/nvidia/nv_noddc_driver.h"
#include "colorengine/vendor/nvidia_color_math_display.h"
#include "colorengine/vendor/records/nv_gamut_answer.h"
#include "sdk/sdk_log.h"

namespace {

// The size of a record image, which is the least buffer length the gamut reads and writes accept.
constexpr int kRecordSize = static_cast<int>(sizeof(NvColorRecordImage));
constexpr int kColorModeBoth = 0;
constexpr int kColorModeRamp = 1;
constexpr int kColorModeGamut = 2;

// Colour mode 0 takes both paths, 1 only the ramp and 2 only the gamut; any other mode takes
// neither.
bool AppliesGamut(int mode) { return mode == kColorModeBoth || mode == kColorModeGamut; }
bool AppliesRamp(int mode) { return mode == kColorModeBoth || mode == kColorModeRamp; }

}  // namespace

// Null when the back-end is not a CNVNODDCDriver, and the raw gamut calls treat that as failure.
CNVNODDCDriver* CNVDisplay::ColorDriver() { return dynamic_cast<CNVNODDCDriver*>(GetDriver()); }

DecodeCurve CNVDisplay::EngineDecode() {
  ColorMathDisplay* engine = ColorEngine().get();
  // The curve holds the raw engine pointer, so it is valid only while the engine lives; callers
  // build their tables at once.
  return [engine](double x) { return engine->SrgbDecodeDouble(x); };
}

int CNVDisplay::SetViewClone(uint8_t* buffer, int length) {
  return ForwardSetViewClone(this, buffer, length);
}

int CNVDisplay::GetViewClone(uint8_t* buffer, int length) {
  return ForwardGetViewClone(this, buffer, length);
}

int CNVDisplay::InitColorMath(int colorMode) {
  // The mode is stored before the engine starts, so it holds even if starting fails.
  ColorMode() = colorMode;
  return StartColorEngine<NVidiaColorMathDisplay>(this, &ColorEngine(), colorMode, DeviceName());
}

int CNVDisplay::ReinitColorMath(int colorMode) { return InitColorMath(colorMode); }

int CNVDisplay::SetColorSpace(const char* name) {
  ColorMathDisplay* engine = ColorEngine().get();
  if (engine == nullptr || name == nullptr) return 0;
  const int mode = ColorMode();
  if (!AppliesGamut(mode) && !AppliesRamp(mode)) return 0;
  // The names are updated before any write, so they change even when a write then fails.
  PreviousColorSpace() = CurrentColorSpace();
  CurrentColorSpace() = name;
  int result = 1;
  if (AppliesGamut(mode)) {
    engine->SelectColorSpace(name);
    NvGamutAnswer answer{};
    void* buffer = &answer;
    // The engine fills the NvGamutAnswer through the pointer, and its correction and fourth column
    // become block 1 of a fresh image.
    engine->GetGamutAndWhitePoint(&buffer);
    VendorGamutRecord record{};
    PutNvImage(ColorSpaceImage(answer.correction, answer.fourthColumn), &record);
    if (SetDisplayGamutAndWhitePoint(&record) == 0) result = 0;
  }
  // The ramp is still applied when the gamut write failed; either failure makes the result 0.
  if (AppliesRamp(mode) && engine->ApplyGammaRamp(name) == 0) result = 0;
  return result;
}

int CNVDisplay::RestoreGammaRamp() { return ColorEngine() ? ColorEngine()->RestoreGammaRamp() : 0; }

int CNVDisplay::GetDisplayGamut(uint8_t* buffer, int* length) {
  if (buffer == nullptr || length == nullptr || *length < kRecordSize) return 0;
  CNVNODDCDriver* driver = ColorDriver();
  if (driver == nullptr) return 0;
  std::string reply;
  // A reply shorter than a record is refused, and only one record's worth of bytes is copied.
  if (!driver->GetDisplayGamut(this, &reply) || reply.size() < sizeof(NvColorRecordImage)) return 0;
  std::memcpy(buffer, reply.data(), sizeof(NvColorRecordImage));
  *length = std::min(*length, static_cast<int>(kScratchSize));
  return 1;
}

int CNVDisplay::SetDisplayGamut(uint8_t* buffer, int length) {
  if (buffer == nullptr || length < kRecordSize) return 0;
  CNVNODDCDriver* driver = ColorDriver();
  if (driver == nullptr) return 0;
  const std::string bytes(reinterpret_cast<const char*>(buffer), static_cast<size_t>(length));
  return driver->SetDisplayGamut(this, bytes) != 0 ? 1 : 0;
}

int CNVDisplay::GetDisplayGamutAndWhitePoint(VendorGamutRecord* record) {
  if (record == nullptr) return 0;
  // The scratch is zeroed first, so a failed read copies zeros into the record and into
  // colorRecord_ while returning 0.
  Scratch().fill(0);
  int length = kRecordSize;
  const int result = GetDisplayGamut(Scratch().data(), &length);
  std::memcpy(record->bytes + kNvImageOffset, Scratch().data(), sizeof(NvColorRecordImage));
  std::memcpy(&colorRecord_, Scratch().data(), sizeof(colorRecord_));
  return result;
}

int CNVDisplay::SetDisplayGamutAndWhitePoint(VendorGamutRecord* record) {
  if (record == nullptr || !ColorEngine() || GetDriver() == nullptr) return 0;
  NvColorRecordImage image = NvImageOf(*record);
  PrepareGamutWrite(&image);
  std::string message;
  // The tables from the last SetGammaRamp go out with the gamut, so a gamut write keeps the last
  // ramp; before any ramp write, the tables are built from rampRecord_.
  if (!rampTable_.empty() && !decodeTable_.empty()) {
    message = EncodeColorMessage(image, decodeTable_, rampTable_);
  } else {
    const NvColorTable decode = BuildDecodeTable(EngineDecode());
    message = EncodeColorMessage(image, decode, BuildRampTable(rampRecord_.ramp, EngineDecode()));
  }
  return GetDriver()->SetDisplayGamutWithLut(this, &message);
}

int CNVDisplay::SetGammaRamp(const GammaRampRecord* record, int) {
  if (record == nullptr || !ColorEngine() || GetDriver() == nullptr) return 0;
  NvColorRecordImage image{};
  uint8_t current[sizeof(NvColorRecordImage)] = {};
  int length = kRecordSize;
  // Starts from the record on the display when it can be read, so a ramp write keeps the current
  // correction; otherwise it starts from zeros, which PrepareRampWrite turns into the identity.
  if (GetDisplayGamut(current, &length) != 0) std::memcpy(&image, current, sizeof(image));
  PrepareRampWrite(&image);
  NvColorTable decode = BuildDecodeTable(EngineDecode());
  NvColorTable ramp = BuildRampTable(record->ramp, EngineDecode());
  std::string message = EncodeColorMessage(image, decode, ramp);
  const int result = GetDriver()->SetGammaRamp(this, &message);
  // The tables are stored whatever the result, so later gamut writes carry this ramp even when
  // this send failed.
  decodeTable_ = std::move(decode);
  rampTable_ = std::move(ramp);
  return result;
}

int CNVDisplay::ApplyDisplayPrimaries(const double* matrix, int) {
  ColorMathDisplay* engine = ColorEngine().get();
  if (engine == nullptr || matrix == nullptr) return 0;
  ColorMatrix m;
  // Reads m.size() doubles from matrix, so the caller must pass that many.
  std::copy(matrix, matrix + m.size(), m.begin());
  VendorGamutRecord record{};
  // The engine refuses only a matrix that a float record cannot carry; the record it leaves
  // then would reset the display's correction, so nothing is sent.
  if (engine->FillVendorGamut(&m, &record) == 0) {
    SdkPrint(
        "[CNVDisplay::ApplyDisplayPrimaries] the matrix has a value that is not a finite float; "
        "nothing is sent\n");
    return 0;
  }
  return SetDisplayGamutAndWhitePoint(&record);
}

int CNVDisplay::ResetColor() {
  ColorMathDisplay* engine = ColorEngine().get();
  if (engine == nullptr) return 0;
  int result = 1;
  if (AppliesGamut(ColorMode())) {
    const ColorMatrix identity = IdentityColorMatrix();
    // Each step is tried even after one fails; the ramp sent is made of rampRecord_'s curves, and
    // the GDI ramp is restored in every mode.
    if (ApplyDisplayPrimaries(identity.data(), 0) == 0) result = 0;
    GammaRampRecord identityRamp{};
    std::memcpy(identityRamp.ramp, rampRecord_.ramp, sizeof(identityRamp.ramp));
    if (SetGammaRamp(&identityRamp, 0) == 0) result = 0;
  }
  if (engine->RestoreGammaRamp() == 0) result = 0;
  return result;
}

int CNVDisplay::SelectColorSpace(std::string name) {
  if (!ColorEngine()) return 0;
  ColorEngine()->SelectColorSpace(name);
  return 1;
}
