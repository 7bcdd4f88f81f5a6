// The engine's start: the display's data loaded on its loader thread, then the role tables,
// the emulations and the target white.
#include <algorithm>

#include "colorengine/color_math_display.h"
#include "colorengine/color_space_data_holder.h"
#include "colorengine/rules/emulation.h"
#include "colorengine/rules/standard_gamuts.h"
#include "colormath/matrix_ops.h"
#include "sdk/sdk_log.h"

namespace {

// Passed to every SDK_LOG call in this file.
constexpr int kLogLevel = 3;

// Copies only the eight chromaticity coordinates, in the order red, green, blue, white.
GamutXy ToGamutXy(const GamutXyY& g) { return {g.rx, g.ry, g.gx, g.gy, g.bx, g.by, g.wx, g.wy}; }

// `gamut`, or built-in sRGB, with a log line, when it gives no matrix; *replaced (may be null)
// says which.
GamutXy UsableOrBuiltInSrgb(const GamutXy& gamut, bool* replaced) {
  // When `replaced` is null the caller is not told about a swap; the log line still records it.
  const bool usable = IsUsableNativeGamut(gamut);
  if (replaced != nullptr) *replaced = !usable;
  if (usable) return gamut;
  SDK_LOG(kLogLevel,
          "ColorMathDisplay: the native gamut %g %g, %g %g, %g %g, white %g %g gives no matrix; "
          "built-in sRGB serves in its place",
          gamut.rx, gamut.ry, gamut.gx, gamut.gy, gamut.bx, gamut.by, gamut.wx, gamut.wy);
  return BuiltInSrgbGamut();
}

}  // namespace

// The steps must run in this order. The maps are read only after the wait. Native white comes from
// SetNativeGamut, and the sRGB and Adobe RGB tables are built against it. BuildEmulations needs
// the native table's D65 role. This method always returns 1.
int ColorMathDisplay::Initialize(int colorMode) {
  colorMode_ = colorMode;
  // Assigning a new holder destroys any earlier one, and that destructor waits for the earlier
  // loader before its source goes.
  holder_ = std::make_unique<CColorSpaceDataHolder>(*owner_);
  holder_->StartLoader();
  // This runs while the loader thread works, so the engine's reset overlaps the file or library
  // reads. It touches only engine state, not the holder.
  ResetState();
  holder_->WaitForLoader();
  CColorDataObject& source = holder_->Source();
  // This method only clears the flag; nothing here sets it to true.
  if (!source.IsDataAvailable()) dataAvailable_ = false;
  // The maps are copied after WaitForLoader, so the loader has finished writing them.
  holder_->CopySourceMaps();
  LoadNativeGamut();
  bool replaced = false;
  // A gamut that gives no matrix is swapped for built-in sRGB. The display then also reports no
  // data, even when its source had some.
  nativeGamut_ = UsableOrBuiltInSrgb(nativeGamut_, &replaced);
  if (replaced) dataAvailable_ = false;
  FillIlluminantWhites();
  // The names of this start's source; a source without names leaves none from an earlier one.
  gamutNames_.clear();
  rampNames_.clear();
  source.GetGamutNames(gamutNames_);
  source.GetRampNames(rampNames_);
  // This must come before the next two calls, because they pass nativeWhite_, which this call
  // fills.
  SetNativeGamut(nativeGamut_);
  SetSrgbGamut(srgbGamut_);
  SetAdobeRgbGamut(adobeRgbGamut_);
  BuildEmulations();
  srgbXyY_ = SrgbGamutXyY();
  return 1;
}

void ColorMathDisplay::ResetState() {
  currentCorrection_ = identity_;
  colorTemperatureSource_ = kInitialColorTemperatureSource;
  // The target white starts at D65, and the changed flag is cleared until SetTargetWhiteRgb runs.
  std::copy(std::begin(kD65White), std::end(kD65White), targetWhite_);
  targetWhiteChanged_ = 0;
  vendorRecord_.fill(0);
  clampedMatrix_.fill(0);
  adobeRgb_ = GamutTable{};
  srgb_ = GamutTable{};
  native_ = GamutTable{};
  std::fill(std::begin(nativeWhite_), std::end(nativeWhite_), 0);
  math_.Reset();
  srgbEmulation_.fill(0);
  adobeRgbEmulation_.fill(0);
  nativePrimaries_ = GamutXyY{};
  appliedPrimaries_ = GamutXyY{};
  liveRamp_ = GammaRamp{};
  identity_ = ToCorrectionMatrix(IdentityColorMatrix());
  defaultRamp_ = IdentityGammaRamp();
}

bool ColorMathDisplay::LoadNativeGamut() {
  if (!holder_) return false;
  GamutXy gamut;
  // When the source gives no gamut, nativeGamut_ keeps its earlier value. The result is false only
  // without a holder.
  if (holder_->Source().GetNativeGamut(&gamut)) nativeGamut_ = gamut;
  adobeRgbGamut_ = AdobeRgbGamut();
  srgbGamut_ = SrgbGamut();
  return true;
}

void ColorMathDisplay::FillIlluminantWhites() {
  for (int i = 0; i < kIlluminantCount; ++i) {
    const double* white = Illuminants()[i].white;
    // Only the first three components of each illuminant's white are copied.
    std::copy(white, white + 3, illuminantWhites_[i].begin());
  }
}

void ColorMathDisplay::SetNativeGamutXyY(const GamutXyY& gamut) {
  SetNativeGamut(ToGamutXy(gamut));
}

void ColorMathDisplay::SetNativeGamut(const GamutXy& gamut) {
  // Passing no white lets the table take the gamut's own white. BuildGamutTable leaves that white
  // in math_, and it is read back into nativeWhite_ for the other tables.
  BuildGamutTable(math_, UsableOrBuiltInSrgb(gamut, nullptr), nullptr, native_);
  std::copy(math_.LastWhite(), math_.LastWhite() + 3, nativeWhite_);
}

void ColorMathDisplay::SetAdobeRgbGamut(const GamutXy& gamut) {
  // Built against nativeWhite_, so it depends on SetNativeGamut having run first.
  BuildGamutTable(math_, gamut, nativeWhite_, adobeRgb_);
}

void ColorMathDisplay::SetSrgbGamut(const GamutXy& gamut) {
  BuildGamutTable(math_, gamut, nativeWhite_, srgb_);
}

void ColorMathDisplay::BuildEmulations() {
  // Both emulations pair a standard gamut's matrix with the inverse of the native D65 role matrix,
  // so they depend on all three tables being built.
  const ColorMatrix& nativeD65Inverse = native_.roles.Inverse(kD65Role);
  srgbEmulation_ = EmulationMatrix(srgb_.matrix, nativeD65Inverse);
  adobeRgbEmulation_ = EmulationMatrix(adobeRgb_.matrix, nativeD65Inverse);
}

void ColorMathDisplay::SelectEmulationMatrix(int index) {
  // The choices are, in order, identity, Adobe RGB and sRGB. A null result leaves the current
  // correction unchanged.
  const CorrectionMatrix* chosen =
      SelectEmulation(index, {&identity_, &adobeRgbEmulation_, &srgbEmulation_});
  if (chosen != nullptr) currentCorrection_ = *chosen;
}

int ColorMathDisplay::SetTargetWhiteRgb(float r, float g, float b) {
  const double rgb[3] = {r, g, b};
  double xyz[3];
  ::ConvertRgbToXyz(rgb, native_.roles.Role(kD65Role), xyz);
  for (int i = 0; i < 3; ++i) targetWhite_[i] = static_cast<float>(xyz[i]);
  targetWhiteChanged_ = 1;
  // A black target has no chromaticity; it reads as x = y = 0.
  const double sum = xyz[0] + xyz[1] + xyz[2];
  // Worked example: XYZ (0.95, 1.00, 1.09) sums to 3.04, which gives x ≈ 0.3125 and y ≈ 0.3289.
  targetWhiteX_ = sum != 0 ? static_cast<float>(xyz[0] / sum) : 0;
  targetWhiteY_ = sum != 0 ? static_cast<float>(xyz[1] / sum) : 0;
  return 1;
}

int ColorMathDisplay::SetCorrectionMatrix(const ColorMatrix* m, const double rgb[3]) {
  // `m` is dereferenced without a check, so it must not be null. The result is whatever
  // SetTargetWhiteRgb returns.
  currentCorrection_ = ToCorrectionMatrix(*m);
  return SetTargetWhiteRgb(static_cast<float>(rgb[0]), static_cast<float>(rgb[1]),
                           static_cast<float>(rgb[2]));
}
