// ColorMathDisplay: the colour engine of one display. A vendor display creates one of the
// vendor variants and reaches it only through these virtual operations, which stand in their
// table order. Initialize loads the display's colour-space data on a loader thread and derives
// the native, sRGB and Adobe RGB matrices adapted to eleven illuminants, the emulations, the
// identity ramp and the target white; afterwards the engine answers the display's profile
// queries and writes gamma ramps through GDI (sdk/gdi_ramp_table.h). The display itself asks it
// only what sdk/display_color_engine.h declares.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "colorengine/rules/illuminants.h"
#include "colorengine/rules/role_table.h"
#include "colormath/color_engine_math.h"
#include "colormath/color_space_record.h"
#include "colormath/color_types.h"
#include "sdk/display_color_engine.h"

namespace HVOSDK {
class IDisplay;
}
class CColorSpaceDataHolder;
struct VendorGamutRecord;

class ColorMathDisplay : public IDisplayColorEngine {
 public:
  static constexpr size_t kVendorRecordSize = 152;
  static constexpr int kInitialColorTemperatureSource = 64;
  // The GDI device written while the engine has no device name.
  static constexpr const char* kDefaultDeviceName = "\\\\.\\Display1";

  explicit ColorMathDisplay(HVOSDK::IDisplay* owner);
  ColorMathDisplay(const ColorMathDisplay&) = delete;
  ColorMathDisplay& operator=(const ColorMathDisplay&) = delete;

  // 0-12: the mathematics (colormath/).
  virtual bool SetGamutXyY(const GamutXyY& gamut);
  virtual bool SetGamut(const GamutXy& gamut);
  virtual bool BuildRgbToXyzMatrix(ColorMatrix* out, const double red[2], double gx, double gy,
                                   double bx, double by, double wx, double wy);
  virtual double* MultiplyMatrixVector(double out[3], const ColorMatrix* m, const double v[3]);
  virtual bool InvertMatrix(ColorMatrix* out, const ColorMatrix* in);
  virtual bool SetMatrixColumn(ColorMatrix* m, int column, const double v[3]);
  virtual void MultiplyMatrices(const ColorMatrix* a, const ColorMatrix* b, ColorMatrix* out);
  virtual double* ScaleVector(double v[3], float f);
  virtual void TransposeMatrix(const ColorMatrix* in, ColorMatrix* out);
  virtual int ComputeColorTemperature(const double xyz[3], double* kelvin);
  virtual void AdaptColor(const double srcWhite[3], const double xyz[3], const double dstWhite[3],
                          double out[3]);
  virtual void AdaptPrimaries(const ColorMatrix* in, const double srcWhite[3], ColorMatrix* out,
                              const double dstWhite[3]);
  virtual void TransformColumns(const ColorMatrix* in, const ColorMatrix* m, ColorMatrix* out);

  // 13: 1 makes ResetCorrection restore the D65 target white, 2 clear it; true.
  virtual bool SetResetWhiteMode(int mode);
  // 14: the current correction as 9 doubles, row-major, into the buffer *buffer points to.
  virtual bool GetGamutAndWhitePoint(void** buffer);
  // 15: native gamut := the source's (when it has one); sRGB and Adobe RGB gamuts := their
  // standard values. False before the first Initialize.
  virtual bool LoadNativeGamut();
  // 16-19: the role tables. The native table comes first: the other two adapt role 11 to the
  // native white it stores. A native gamut that gives no matrix builds on built-in sRGB.
  virtual void SetNativeGamutXyY(const GamutXyY& gamut);
  virtual void SetNativeGamut(const GamutXy& gamut);
  virtual void SetAdobeRgbGamut(const GamutXy& gamut);
  virtual void SetSrgbGamut(const GamutXy& gamut);
  // 20: current correction := identity (0, 3), Adobe RGB (1) or sRGB emulation (2), by the low
  // byte; other values keep it.
  virtual void SelectEmulationMatrix(int index);
  // 21: vendor.
  virtual void SelectColorSpace(std::string name) = 0;
  // 22: the number of gamut section names.
  virtual int GetGamutCount();
  // 23: live ramp := the ramp of the colour-profile record `name`, written to the device. A
  // name not in the map writes the live ramp. An all-zero ramp is never written (0, the live
  // ramp kept). 1 when GDI took the ramp.
  virtual int ApplyGammaRamp(std::string name);
  // 24-26.
  virtual void SetDeviceName(const std::string& name);
  virtual int SetPnPID(const std::string& pnpId);
  virtual int SetExtraName(const std::string& name);
  // 27-34: the transfer curves.
  virtual float Rec709Encode(float x);
  virtual void Rec709EncodeVector(double v[3]);
  virtual void AdobeRgbEncodeVector(double v[3]);
  virtual float AdobeRgbEncode(float x);
  virtual void SrgbEncodeVector(double v[3]);
  virtual float SrgbEncode(float x);
  virtual void GammaEncodeVector(double v[3]);
  virtual float GammaEncode(float x);
  // 35: 0 gamma, 2 sRGB, 3 Adobe RGB, 4 BT.709; 1.
  virtual int SetTransferType(int type);
  // 36.
  virtual void ApplyTransferToColumns(const ColorMatrix* in, int type, ColorMatrix* out);
  // 37: identity correction, the default ramp written, the target white by the reset-white
  // mode. 1 when GDI took the ramp.
  virtual int ResetCorrection();
  // 38: target white := native role 8 applied to (r, g, b), with its x, y; 1.
  virtual int SetTargetWhiteRgb(float r, float g, float b);
  // 39.
  virtual void ConvertRgbToXyz(const double rgb[3], const ColorMatrix* m, double out[3]);
  // 40: current correction := the matrix in floats, then SetTargetWhiteRgb(rgb).
  virtual int SetCorrectionMatrix(const ColorMatrix* m, const double rgb[3]);
  // 41, 42: the profile-type mapping (colorengine/rules/profile_type_map.h).
  virtual int MapColorProfileType(int type);
  virtual int MapColorProfileTypeAlt(int type);
  // 43: loads the display's data and builds every table; 1.
  virtual int Initialize(int colorMode);
  // 44.
  virtual bool IsColorDataAvailable();
  // 45: the source's profile names; out is replaced only on success.
  bool GetColorProfileNames(std::vector<std::string>& out) override;
  // 46: the profile values of `name`; out written only on success.
  virtual bool GetColorProfile(std::string name, ColorProfileValues* out);
  // 47: vendor.
  virtual int RestoreGammaRamp() = 0;
  // 48: the Type of the colour-space record `name`, or -1.
  int GetColorProfileType(const std::string& name) override;
  // 49: the source's name into out (100 bytes), written only when the result is nonzero.
  int GetColorDataSourceName(char* out) override;
  // 50: x, y of the red (0), green (1), blue (2) or white (3) native primary from a
  // chromaticity text of the display information; 0.
  virtual int ParseChromaticity(int kind, std::string text);
  // 51, 52.
  virtual int GetNativePrimaries(GamutXyY* out);
  virtual int SetPrimaries(const GamutXyY& primaries);
  // 53: vendor.
  virtual int FillVendorGamut(const ColorMatrix* m, VendorGamutRecord* out) = 0;
  // 54: the base keeps nothing; 0.
  virtual int SetColorTemperatureSource(int source);
  // 55-57.
  virtual int ClampMatrix(ColorMatrix* m);
  virtual double SrgbDecodeDouble(double x);
  virtual double SrgbEncodeDouble(double x);

  virtual ~ColorMathDisplay();

  // What the vendor variants and the tests read.
  const GamutTable& NativeTable() const { return native_; }
  const GamutTable& SrgbTable() const { return srgb_; }
  const GamutTable& AdobeRgbTable() const { return adobeRgb_; }
  const double* NativeWhite() const { return nativeWhite_; }
  const CorrectionMatrix& SrgbEmulation() const { return srgbEmulation_; }
  const CorrectionMatrix& AdobeRgbEmulation() const { return adobeRgbEmulation_; }
  const CorrectionMatrix& CurrentCorrection() const { return currentCorrection_; }
  const GammaRamp& LiveRamp() const { return liveRamp_; }
  const GammaRamp& DefaultRamp() const { return defaultRamp_; }
  const float* TargetWhite() const { return targetWhite_; }
  float TargetWhiteX() const { return targetWhiteX_; }
  float TargetWhiteY() const { return targetWhiteY_; }
  int ColorTemperatureSource() const { return colorTemperatureSource_; }
  const GamutXy& NativeGamut() const { return nativeGamut_; }
  const GamutXyY& AppliedPrimaries() const { return appliedPrimaries_; }
  const GamutXyY& SrgbXyY() const { return srgbXyY_; }
  const std::array<std::array<double, 3>, kIlluminantCount>& IlluminantWhites() const {
    return illuminantWhites_;
  }
  const std::vector<std::string>& GamutNames() const { return gamutNames_; }
  const std::vector<std::string>& RampNames() const { return rampNames_; }
  int ColorMode() const { return colorMode_; }

 protected:
  // Clears what Initialize builds anew (step 3 of its order).
  void ResetState();
  // The live ramp to the device (the device name, or kDefaultDeviceName when it is empty).
  int WriteLiveRamp();
  // The record of the colour-profile map under `name`, or null.
  const ColorSpaceRecord* FindProfileRecord(const std::string& name) const;
  void FillIlluminantWhites();
  void BuildEmulations();

  ColorEngineMath math_;
  GamutTable adobeRgb_;
  GamutTable srgb_;
  GamutTable native_;
  double nativeWhite_[3] = {0, 0, 0};
  CorrectionMatrix srgbEmulation_{};
  CorrectionMatrix adobeRgbEmulation_{};
  CorrectionMatrix identity_{};
  GammaRamp liveRamp_{};
  GammaRamp defaultRamp_{};
  std::vector<std::string> gamutNames_;
  std::vector<std::string> rampNames_;
  int targetWhiteChanged_ = 0;
  std::array<uint8_t, kVendorRecordSize> vendorRecord_{};
  ColorMatrix clampedMatrix_{};
  std::array<std::array<double, 3>, kIlluminantCount> illuminantWhites_{};
  CorrectionMatrix currentCorrection_{};
  int transferType_ = 0;
  int colorTemperatureSource_ = 0;
  int vendorWord1_ = 0;
  int vendorWord2_ = 0;
  float targetWhite_[3] = {0, 0, 0};
  float targetWhiteX_ = 0;
  float targetWhiteY_ = 0;
  GamutXyY nativePrimaries_{};
  GamutXyY appliedPrimaries_{};
  std::string deviceName_;
  std::string pnpId_;
  std::string extraName_;
  bool dataAvailable_ = true;
  GamutXy nativeGamut_{};
  GamutXy srgbGamut_{};
  GamutXy adobeRgbGamut_{};
  GamutXyY srgbXyY_{};
  int resetWhiteMode_ = 0;
  std::unique_ptr<CColorSpaceDataHolder> holder_;
  HVOSDK::IDisplay* owner_ = nullptr;
  int colorMode_ = 0;
};
