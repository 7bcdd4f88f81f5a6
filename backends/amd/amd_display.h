// CAMDDisplay: the display object of the AMD back-end. It keeps its port record, answers PnP
// id, EDID-byte and serial questions from the EDID in it, forwards DDC/CI and hardware-I2C
// traffic to its back-end and sets its colour-temperature source through the back-end each time
// it is given a port record. Its colour mathematics is the AMD colour engine; it applies colour
// through the back-end as ADL's gamut, its re-gamma ramp (R1 form) and the colour-temperature
// source (amd_display_color_win.cpp, amd_display_regamma_win.cpp).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/adl/adl_records.h"
#include "sdk/display.h"
#include "sdk/gamma_ramp_record.h"
#include "sdk/port_records.h"

class CAMDNODDCDriver;

class ColorMathDisplay;

class CAMDDisplay : public CDisplay {
 public:
  static constexpr size_t kPnpIdBufferSize = 50;
  static constexpr int kSerialBufferSize = 100;
  static constexpr int kEdidBufferSize = 256;
  static constexpr int kHardwareI2CLine = 1;
  static constexpr int kColorTemperatureSize = 10;
  static constexpr int kChromaticityTextSize = 20;

  CAMDDisplay();
  ~CAMDDisplay() override;

  int IsDdcCiSupported() override;
  int SetDdcCiSupported(int flag) override;
  int GetPnPID(char* buffer) override;
  // Bytes 95 to 98 of the EDID as one little-endian int32, then byte 99 as a second one.
  int GetEdidDescriptorBytes(void* out) override;
  int GetSerialNumber(char* buffer) override;
  int GetEdid(uint8_t* buffer, int* length) override;
  int SendCommand(uint8_t* buffer, int* length) override;
  int SendCommandNoCrc(uint8_t* buffer, int* length) override;
  int SendCommandRaw(uint8_t* buffer, int* length) override;
  int GetData(uint8_t* buffer, int* length) override;
  int WriteHWI2C(uint8_t* buffer, int* length) override;
  int ReadHWI2C(uint8_t* buffer, int* length) override;
  int GetPortNo() override { return port_.portNo; }
  int Reserved5(uint8_t*, int*) override { return 1; }
  int GetColorTemperatureSource(int which, int* value) override;
  int SetColorTemperatureSource(int which, int* value) override;
  int SetPortInfo(PortInfoHolder* holder) override;
  int GetPortInfo(PortInfoHolder* holder) override;

  // View: the back-end's clone operations.
  int SetViewClone(uint8_t* buffer, int length) override;
  int GetViewClone(uint8_t* buffer, int length) override;

  // Colour. Colour mode 0 applies a colour space's gamut and ramp, 1 only the GDI ramp, 2 only
  // the gamut. The operations that use the colour engine give 0 until InitColorMath made it;
  // the raw gamut, re-gamma and colour-temperature ones reach the back-end without it.
  int InitColorMath(int colorMode) override;
  int ReinitColorMath(int colorMode) override;
  // The colour space's gamut (modes 0, 2) and its GDI ramp (modes 0, 1); 1 when every write
  // made was taken, 0 when one was refused or no step runs in this mode.
  int SetColorSpace(const char* name) override;
  int RestoreGammaRamp() override;
  // An AMDGamutRecord of at least 48 bytes, the request in; on success the record ADL reported
  // and *length 48.
  int GetDisplayGamut(uint8_t* buffer, int* length) override;
  int SetDisplayGamut(uint8_t* buffer, int length) override;
  // The vendor record's word 0 and bytes 12 to 55 as the AMDGamutRecord sent or read.
  int SetDisplayGamutAndWhitePoint(VendorGamutRecord* record) override;
  int GetDisplayGamutAndWhitePoint(VendorGamutRecord* record) override;
  // Over a GammaRampRecord; each gives 0, whatever the back-end did.
  int GetDisplayReGamma(void* record) override;
  int SetDisplayReGamma(void* record) override;
  int GetDisplayReGammaR1(void* record) override;
  // With `resample` the ramp is re-indexed on the sRGB-encoded axis (BuildRegammaFromRamp).
  int SetDisplayReGammaR1(void* record, int resample) override;
  int SetGammaRamp(const GammaRampRecord* record, int resample) override;
  // The identity gamut (modes 0, 2), the default GDI ramp and the identity re-gamma; 1 only
  // when each of them was taken.
  int ResetColor() override;
  // The 3 x 3 matrix (9 doubles) through the engine's gamut of the colour-temperature source;
  // 0, nothing sent and a line naming the cause, when that source gives no gamut or the matrix
  // has a value that is not a finite float.
  int ApplyDisplayPrimaries(const double* matrix, int unused) override;
  // 12 values (red, green, blue and white x, y, Y) to the engine, then the EDID's
  // chromaticities again; 0.
  int SetDisplayPrimaries(const double* primaries, int unused) override;
  int ResetDisplayGamut(int) override { return 1; }
  int SelectColorSpace(std::string name) override;

 protected:
  // The vendor engine this display created (the SDK side holds the same engine for its queries).
  std::shared_ptr<ColorMathDisplay>& ColorEngine() { return colorEngine_; }

 private:
  // The back-end's colour side, or null when it has none.
  CAMDNODDCDriver* ColorDriver();
  // The EDID's chromaticity texts (display information 126 to 129) to the colour engine.
  void ReadEdidChromaticities();
  // The R1 record of the ramp, copied or resampled, to the back-end; whether the back-end took
  // it (the public re-gamma operations still give 0).
  bool SendRampR1(const GammaRampRecord* ramp, bool resample);
  bool SendRegammaR1(const adl::RegammaR1& record);

  AMDPortInfo port_{};
  std::shared_ptr<ColorMathDisplay> colorEngine_;
};
