// CAMDDisplay's re-gamma operations over GammaRampRecords: the back-end's two ADL forms of the
// ramp, the R1 form built by resampling when asked. Each returns 0; what the back-end did shows
// only in its effect.
#include <cstring>

#include "backends/amd/amd_display.h"
#include "backends/amd/amd_noddc_driver.h"
#include "backends/amd/color/amd_regamma.h"
#include "colorengine/color_math_display.h"
#include "sdk/sdk_log.h"

namespace {

constexpr size_t kRampBytes = GammaRampRecord::kRampBytes;
static_assert(kRampBytes == adl::kRampBytes, "a GDI ramp is an ADL ramp");

}  // namespace

// Reads the plain re-gamma form through the colour driver into the shared scratch buffer, which is
// zeroed first. It copies kRampBytes into the record only when the driver answered, so on a
// refusal the record keeps its old ramp. A null record or a missing colour driver gives 0 with
// nothing touched.
int CAMDDisplay::GetDisplayReGamma(void* record) {
  auto* ramp = static_cast<GammaRampRecord*>(record);
  CAMDNODDCDriver* driver = ColorDriver();
  if (ramp == nullptr || driver == nullptr) return 0;
  Scratch().fill(0);
  SDK_LOG(5, "ATI: GetDisplayReGamma - START.");
  if (driver->GetDisplayReGamma(this, Scratch().data()))
    std::memcpy(ramp->ramp, Scratch().data(), kRampBytes);
  SDK_LOG(5, "ATI:GetDisplayReGamma - COMPLETE");
  return 0;
}

// Stages the record's ramp in the zeroed scratch buffer and hands that copy to the driver; whether
// the driver took it is not reported to the caller.
int CAMDDisplay::SetDisplayReGamma(void* record) {
  const auto* ramp = static_cast<const GammaRampRecord*>(record);
  CAMDNODDCDriver* driver = ColorDriver();
  if (ramp == nullptr || driver == nullptr) return 0;
  Scratch().fill(0);
  SDK_LOG(5, "ATI: SetDisplayReGamma - START.");
  std::memcpy(Scratch().data(), ramp->ramp, kRampBytes);
  driver->SetDisplayReGamma(this, Scratch().data());
  SDK_LOG(5, "ATI:SetDisplayReGamma - COMPLETE");
  return 0;
}

int CAMDDisplay::GetDisplayReGammaR1(void* record) {
  auto* ramp = static_cast<GammaRampRecord*>(record);
  CAMDNODDCDriver* driver = ColorDriver();
  if (ramp == nullptr || driver == nullptr) return 0;
  Scratch().fill(0);
  SDK_LOG(5, "ATI: GetDisplayReGammaR1 - START.");
  // The driver's R1 read refuses a length below its ramp size, so the ramp's byte count is passed
  // as the buffer length; the driver never changes it.
  int length = static_cast<int>(kRampBytes);
  if (driver->GetDisplayReGammaR1(this, Scratch().data(), &length))
    std::memcpy(ramp->ramp, Scratch().data(), kRampBytes);
  SDK_LOG(5, "ATI:GetDisplayReGammaR1 - COMPLETE");
  return 0;
}

// Precondition: ColorDriver() is not null, because it is called here without a check; SendRampR1
// checks it before calling. The whole R1 record goes through scratch, and sizeof(record) is the
// length the driver compares against its R1 record size.
bool CAMDDisplay::SendRegammaR1(const adl::RegammaR1& record) {
  std::memcpy(Scratch().data(), &record, sizeof(record));
  int length = static_cast<int>(sizeof(record));
  const bool taken = ColorDriver()->SetDisplayReGammaR1(this, Scratch().data(), &length) != 0;
  SDK_LOG(5, "ATI:SetDisplayReGammaR1 - COMPLETE");
  return taken;
}

bool CAMDDisplay::SendRampR1(const GammaRampRecord* ramp, bool resample) {
  if (ramp == nullptr || ColorDriver() == nullptr) return false;
  Scratch().fill(0);
  SDK_LOG(5, "ATI: SetDisplayReGammaR1 - START.");
  // Without resampling the ramp goes to RegammaR1OfRamp unchanged. With resampling,
  // BuildRegammaFromRamp rebuilds the record through the colour engine's sRGB encoding, so a
  // missing engine fails before anything is sent.
  if (!resample) return SendRegammaR1(RegammaR1OfRamp(ramp->ramp));
  ColorMathDisplay* engine = ColorEngine().get();
  if (engine == nullptr) {
    SdkPrint("[CAMDDisplay::SetDisplayReGammaR1] no colour engine to resample with\n");
    return false;
  }
  const EncodeCurve encode = [engine](double x) { return engine->SrgbEncodeDouble(x); };
  return SendRegammaR1(BuildRegammaFromRamp(ramp->ramp, encode));
}

// Both public entry points drop SendRampR1's result and return 0.
int CAMDDisplay::SetDisplayReGammaR1(void* record, int resample) {
  SendRampR1(static_cast<const GammaRampRecord*>(record), resample != 0);
  return 0;
}

int CAMDDisplay::SetGammaRamp(const GammaRampRecord* record, int resample) {
  SendRampR1(record, resample != 0);
  return 0;
}
