// The engine's construction, its mathematics (forwarded to colormath/) and its plain setters.
#include "colorengine/color_math_display.h"
#include "colorengine/color_space_data_holder.h"
#include "colorengine/rules/chromaticity_text.h"
#include "colorengine/rules/profile_type_map.h"
#include "colormath/chromatic_adaptation.h"
#include "colormath/color_temperature.h"
#include "colormath/matrix_ops.h"
#include "colormath/transfer_curves.h"

// Only identity_, defaultRamp_ and owner_ are set here. The tables, holder and maps wait for
// Initialize.
ColorMathDisplay::ColorMathDisplay(HVOSDK::IDisplay* owner)
    : identity_(ToCorrectionMatrix(IdentityColorMatrix())),
      defaultRamp_(IdentityGammaRamp()),
      owner_(owner) {}

ColorMathDisplay::~ColorMathDisplay() = default;

// Both gamut setters change math_, the same object whose state GammaEncode and GammaEncodeVector
// use below.
bool ColorMathDisplay::SetGamutXyY(const GamutXyY& gamut) { return math_.SetGamutXyY(gamut); }
bool ColorMathDisplay::SetGamut(const GamutXy& gamut) { return math_.SetGamut(gamut); }
// This wrapper and those below dereference their matrix pointers without a null check.
bool ColorMathDisplay::BuildRgbToXyzMatrix(ColorMatrix* out, const double red[2], double gx,
                                           double gy, double bx, double by, double wx, double wy) {
  return math_.BuildRgbToXyzMatrix(*out, red, gx, gy, bx, by, wx, wy);
}
double* ColorMathDisplay::MultiplyMatrixVector(double out[3], const ColorMatrix* m,
                                               const double v[3]) {
  return ::MultiplyMatrixVector(out, *m, v);
}
bool ColorMathDisplay::InvertMatrix(ColorMatrix* out, const ColorMatrix* in) {
  return ::InvertMatrix(*out, *in);
}
bool ColorMathDisplay::SetMatrixColumn(ColorMatrix* m, int column, const double v[3]) {
  return ::SetMatrixColumn(*m, column, v);
}
void ColorMathDisplay::MultiplyMatrices(const ColorMatrix* a, const ColorMatrix* b,
                                        ColorMatrix* out) {
  ::MultiplyMatrices(*a, *b, *out);
}
// The factor is a float, so a double factor is narrowed before scaling.
double* ColorMathDisplay::ScaleVector(double v[3], float f) { return ::ScaleVector(v, f); }
void ColorMathDisplay::TransposeMatrix(const ColorMatrix* in, ColorMatrix* out) {
  ::TransposeMatrix(*in, *out);
}
int ColorMathDisplay::ComputeColorTemperature(const double xyz[3], double* kelvin) {
  return ::ComputeColorTemperature(xyz, kelvin);
}
void ColorMathDisplay::AdaptColor(const double srcWhite[3], const double xyz[3],
                                  const double dstWhite[3], double out[3]) {
  ::AdaptColor(srcWhite, xyz, dstWhite, out);
}
void ColorMathDisplay::AdaptPrimaries(const ColorMatrix* in, const double srcWhite[3],
                                      ColorMatrix* out, const double dstWhite[3]) {
  ::AdaptPrimaries(*in, srcWhite, *out, dstWhite);
}
void ColorMathDisplay::TransformColumns(const ColorMatrix* in, const ColorMatrix* m,
                                        ColorMatrix* out) {
  ::TransformColumns(*in, *m, *out);
}

// These encoders are free functions with fixed curves. The two gamma encoders further down go
// through math_ instead.
float ColorMathDisplay::Rec709Encode(float x) { return ::Rec709Encode(x); }
void ColorMathDisplay::Rec709EncodeVector(double v[3]) { ::Rec709EncodeVector(v); }
void ColorMathDisplay::AdobeRgbEncodeVector(double v[3]) { ::AdobeRgbEncodeVector(v); }
float ColorMathDisplay::AdobeRgbEncode(float x) { return ::AdobeRgbEncode(x); }
void ColorMathDisplay::SrgbEncodeVector(double v[3]) { ::SrgbEncodeVector(v); }
float ColorMathDisplay::SrgbEncode(float x) { return ::SrgbEncode(x); }
// These depend on whatever state math_ holds from earlier gamut or reset calls.
void ColorMathDisplay::GammaEncodeVector(double v[3]) { math_.GammaEncodeVector(v); }
float ColorMathDisplay::GammaEncode(float x) { return math_.GammaEncode(x); }
void ColorMathDisplay::ApplyTransferToColumns(const ColorMatrix* in, int type, ColorMatrix* out) {
  math_.ApplyTransferToColumns(*in, type, *out);
}
void ColorMathDisplay::ConvertRgbToXyz(const double rgb[3], const ColorMatrix* m, double out[3]) {
  ::ConvertRgbToXyz(rgb, *m, out);
}
int ColorMathDisplay::ClampMatrix(ColorMatrix* m) { return ::ClampMatrix(*m); }
double ColorMathDisplay::SrgbDecodeDouble(double x) { return ::SrgbDecodeDouble(x); }
double ColorMathDisplay::SrgbEncodeDouble(double x) { return ::SrgbEncodeDouble(x); }

// The mode is only stored; nothing in these files reads it. This always returns true.
bool ColorMathDisplay::SetResetWhiteMode(int mode) {
  resetWhiteMode_ = mode;
  return true;
}

// Copies the current correction matrix, one double per element, into the array *buffer points at.
// The caller must provide room for currentCorrection_.size() values. No gamut or white is written,
// and the result is always true.
bool ColorMathDisplay::GetGamutAndWhitePoint(void** buffer) {
  double* out = static_cast<double*>(*buffer);
  for (size_t i = 0; i < currentCorrection_.size(); ++i) out[i] = currentCorrection_[i];
  return true;
}

// The count is of gamut names taken from the source in the last Initialize; it is zero before any
// start.
int ColorMathDisplay::GetGamutCount() { return static_cast<int>(gamutNames_.size()); }

void ColorMathDisplay::SetDeviceName(const std::string& name) { deviceName_ = name; }

int ColorMathDisplay::SetPnPID(const std::string& pnpId) {
  pnpId_ = pnpId;
  return 1;
}

int ColorMathDisplay::SetExtraName(const std::string& name) {
  extraName_ = name;
  return 1;
}

int ColorMathDisplay::SetTransferType(int type) {
  transferType_ = type;
  return 1;
}

// Both variants map through the same function, so they give equal results for equal input.
int ColorMathDisplay::MapColorProfileType(int type) { return MapColorProfileTypeCode(type); }
int ColorMathDisplay::MapColorProfileTypeAlt(int type) { return MapColorProfileTypeCode(type); }

bool ColorMathDisplay::IsColorDataAvailable() { return dataAvailable_; }

// The text is parsed straight into nativePrimaries_. The parse result is dropped, and 0 is
// returned in every case.
int ColorMathDisplay::ParseChromaticity(int kind, std::string text) {
  ParseChromaticityInto(kind, text, nativePrimaries_);
  return 0;
}

// The result is the last parsed primaries, or the zeroed value after ResetState.
int ColorMathDisplay::GetNativePrimaries(GamutXyY* out) {
  *out = nativePrimaries_;
  return 1;
}

// The primaries are only stored; no table is rebuilt from them.
int ColorMathDisplay::SetPrimaries(const GamutXyY& primaries) {
  appliedPrimaries_ = primaries;
  return 1;
}

// The argument is ignored, and colorTemperatureSource_ keeps the value ResetState gave it.
int ColorMathDisplay::SetColorTemperatureSource(int) { return 0; }
