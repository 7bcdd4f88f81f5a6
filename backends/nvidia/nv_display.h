// CNVDisplay: the display object of the NVIDIA back-end. It keeps its port record and the
// version-3 I2C request that the back-end fills for each transfer, forwards DDC/CI traffic to
// the back-end and answers PnP id, EDID and serial questions from the EDID. Its colour
// mathematics is the NVIDIA colour engine, whose corrections and ramps it sends as NVIDIA's
// colour-space-conversion record with the decode and ramp tables (nv_display_color_win.cpp).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "backends/nvidia/color/nv_color_tables.h"
#include "colorengine/vendor/records/nv_color_record_image.h"
#include "platform/nvapi/nvapi_records.h"
#include "sdk/display.h"
#include "sdk/gamma_ramp_record.h"
#include "sdk/port_records.h"

class CNVNODDCDriver;

class ColorMathDisplay;

class CNVDisplay : public CDisplay {
 public:
  static constexpr int32_t kSpeedCode = 4;
  static constexpr uint8_t kDdcPort = 1;
  static constexpr size_t kPnpIdBufferSize = 50;
  static constexpr int kSerialBufferSize = 100;

  CNVDisplay();
  ~CNVDisplay() override;

  int IsDdcCiSupported() override;
  int SetDdcCiSupported(int flag) override;
  int GetPnPID(char* buffer) override;
  int GetEdidDescriptorBytes(void* out) override;
  int GetSerialNumber(char* buffer) override;
  int GetEdid(uint8_t* buffer, int* length) override;
  int SendCommand(uint8_t* buffer, int* length) override;
  int SendCommandNoCrc(uint8_t* buffer, int* length) override;
  int SendCommandRaw(uint8_t* buffer, int* length) override;
  int GetData(uint8_t* buffer, int* length) override;
  int GetPortNo() override { return port_.portNo; }
  int SetPortInfo(PortInfoHolder* holder) override;
  int GetPortInfo(PortInfoHolder* holder) override;

  // View: the back-end's clone operations.
  int SetViewClone(uint8_t* buffer, int length) override;
  int GetViewClone(uint8_t* buffer, int length) override;

  // Colour. Colour mode 0 applies a colour space's gamut and ramp, 1 only the ramp, 2 only the
  // gamut. Every operation but the raw record ones needs the colour engine (0 without it).
  int InitColorMath(int colorMode) override;
  int ReinitColorMath(int colorMode) override;
  // 1 when every write the colour mode calls for succeeded (the record through the back-end,
  // the GDI ramp as the colour engine reports it); 0 when one failed or none ran.
  int SetColorSpace(const char* name) override;
  int RestoreGammaRamp() override;
  // The record image: at least 140 bytes, else 0 and nothing read or sent.
  int GetDisplayGamut(uint8_t* buffer, int* length) override;
  int SetDisplayGamut(uint8_t* buffer, int length) override;
  int SetDisplayGamutAndWhitePoint(VendorGamutRecord* record) override;
  int GetDisplayGamutAndWhitePoint(VendorGamutRecord* record) override;
  int GetDisplayReGamma(void*) override { return 0; }
  int SetDisplayReGamma(void*) override { return 0; }
  int GetDisplayReGammaR1(void*) override { return 0; }
  int SetDisplayReGammaR1(void*, int) override { return 0; }
  int SetGammaRamp(const GammaRampRecord* record, int unused) override;
  // The identity record and ramp (gamut modes), then the GDI default ramp; 1 when every one
  // of those writes succeeded.
  int ResetColor() override;
  // The 3 x 3 matrix (9 doubles) through the engine's vendor record to the back-end; the
  // write's result. 0, nothing sent and a line, for a matrix with a value that is not a finite
  // float.
  int ApplyDisplayPrimaries(const double* matrix, int unused) override;
  int ResetDisplayGamut(int) override { return 1; }
  int SelectColorSpace(std::string name) override;

  // The record last read by GetDisplayGamutAndWhitePoint, and the tables the last
  // SetGammaRamp sent (empty until then).
  const NvColorRecordImage& ColorRecord() const { return colorRecord_; }
  const NvColorTable& StoredRampTable() const { return rampTable_; }
  const NvColorTable& StoredDecodeTable() const { return decodeTable_; }

  // The back-end's side of a transfer.
  nvapi::I2cInfoV3* I2cRequest() { return &i2c_; }
  int32_t SpeedCode() const { return speedCode_; }
  uint8_t DdcPortFlag() const { return ddcPortFlag_; }

 protected:
  // The vendor engine this display created (the SDK side holds the same engine for its queries).
  std::shared_ptr<ColorMathDisplay>& ColorEngine() { return colorEngine_; }

 private:
  // The base block through the back-end; false without one or when it refused.
  bool ReadBaseBlock(uint8_t* edid);

  // The back-end's colour side, or null when it has none.
  CNVNODDCDriver* ColorDriver();
  DecodeCurve EngineDecode();

  nvapi::I2cInfoV3 i2c_{};
  int32_t speedCode_ = kSpeedCode;
  uint8_t ddcPortFlag_ = kDdcPort;
  NVPortInfo port_{};
  NvColorRecordImage colorRecord_{};
  NvColorTable rampTable_;
  NvColorTable decodeTable_;
  GammaRampRecord rampRecord_{};
  std::shared_ptr<ColorMathDisplay> colorEngine_;
};
